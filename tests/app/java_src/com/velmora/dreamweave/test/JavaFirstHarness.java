// Starts the game Java-first as a phone does (DreamweaveLauncher: the app's jars in their own loader under
// the platform loader, never on the class path) and plays an activity's life cycle from a thread of its
// own, each call once the program's log shows what it waits for, so that every run is the same.
// Usage: JavaFirstHarness JARDIR LIBRARY LOGFILE [STEP...] -- PROGRAM OPTIONS...
//   STEP: await:TEXT (the log shows TEXT after the previous await's match), sleep:MILLIS, or the name of a
//   DreamweaveNative life-cycle method (onPause, onResume, onBackPressed, onDestroy).
// Prints "harness: ..." lines and exits with the program's status (90 when the harness itself failed).
package com.velmora.dreamweave.test;

import com.velmora.dreamweave.launcher.DreamweaveLauncher;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.util.Arrays;
import java.util.List;

public final class JavaFirstHarness {
    private static final int HARNESS_FAILED = 90;
    private static volatile boolean programEnded;

    private JavaFirstHarness() {}

    public static void main(String[] argv) throws Exception {
        int split = Arrays.asList(argv).indexOf("--");
        if (argv.length < 3 || split < 3) {
            System.err.println("usage: JavaFirstHarness JARDIR LIBRARY LOGFILE [STEP...] -- PROGRAM OPTIONS...");
            System.exit(HARNESS_FAILED);
        }
        Class<?> app = DreamweaveLauncher.appClass(new File(argv[0]));
        requireOffTheClassPath();
        List<String> steps = Arrays.asList(argv).subList(3, split);
        File log = new File(argv[2]);
        Thread activity = new Thread(() -> play(app, log, steps), "harness-activity");
        activity.setDaemon(true);
        activity.start();
        String[] args = Arrays.copyOfRange(argv, split + 1, argv.length);
        int status = DreamweaveLauncher.run(app, new File(argv[1]), args);
        programEnded = true;
        activity.join(5000);
        System.out.println("harness: the program's exit status " + status);
        System.exit(status);
    }

    // The phone's rule the native side must live with: the app's classes are not the system loader's.
    private static void requireOffTheClassPath() {
        try {
            ClassLoader.getSystemClassLoader().loadClass(DreamweaveLauncher.NATIVE_CLASS);
            System.out.println("harness: FAILED, the app's classes are on the class path");
            System.exit(HARNESS_FAILED);
        } catch (ClassNotFoundException expected) {
            System.out.println("harness: the app's classes are off the class path");
        }
    }

    private static void play(Class<?> app, File log, List<String> steps) {
        int from = 0;
        try {
            for (String step : steps) {
                if (step.startsWith("await:")) {
                    from = await(log, step.substring(6), from);
                    if (from < 0) return;
                } else if (step.startsWith("sleep:")) {
                    Thread.sleep(Long.parseLong(step.substring(6)));
                } else {
                    app.getMethod(step).invoke(null);
                    System.out.println("harness: called " + step);
                }
            }
        } catch (ReflectiveOperationException | InterruptedException | IOException failure) {
            System.out.println("harness: FAILED at a step: " + failure);
        }
    }

    // Where TEXT ends in the log at or after `from`, waiting for it; -1 when the program ended first.
    private static int await(File log, String text, int from) throws IOException, InterruptedException {
        while (true) {
            String seen = read(log);
            int at = seen.indexOf(text, from);
            if (at >= 0) return at + text.length();
            if (programEnded) {
                System.out.println("harness: FAILED, the program ended before the log showed " + text);
                return -1;
            }
            Thread.sleep(10);
        }
    }

    private static String read(File log) throws IOException {
        try {
            return new String(Files.readAllBytes(log.toPath()), StandardCharsets.UTF_8);
        } catch (NoSuchFileException notYet) {
            return "";
        }
    }
}
