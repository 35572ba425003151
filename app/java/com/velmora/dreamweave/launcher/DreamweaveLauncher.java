// Starts the game Java-first on a desktop, as a phone does: the app's jars in a class loader of their own
// (not on the class path), libdreamweave.so loaded by the app's DreamweaveNative, the program run on this
// thread. Ctrl-C and SIGTERM end it the normal way (onDestroy, then its last save). Relies on the jars
// beside this one (a build's or an install's share/java) and Android's org.json jar.
package com.velmora.dreamweave.launcher;

import java.io.File;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.net.MalformedURLException;
import java.net.URISyntaxException;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.CountDownLatch;

public final class DreamweaveLauncher {
    /** The app's class that loads the library and runs the program. */
    public static final String NATIVE_CLASS = "com.velmora.dreamweave.DreamweaveNative";
    private static final String[] APP_JARS = {"ombrix.jar", "com.android.json.jar", "velmora-simulated-ads.jar",
            "dreamweave.jar"};
    private static final File SYSTEM_JARS = new File("/usr/share/java");

    private DreamweaveLauncher() {}

    /** Usage: DreamweaveLauncher [--library PATH] [PROGRAM OPTIONS...]; exits with the program's status. */
    public static void main(String[] argv) throws Exception {
        List<String> args = new ArrayList<>(Arrays.asList(argv));
        String library = null;
        if (args.size() >= 2 && args.get(0).equals("--library")) {
            library = args.get(1);
            args.subList(0, 2).clear();
        }
        try {
            File jarDir = ownFolder();
            File libraryFile = findLibrary(jarDir, library);
            Class<?> app = appClass(jarDir);
            System.exit(run(app, libraryFile, args.toArray(new String[0])));
        } catch (IllegalStateException failure) {
            System.err.println("dreamweave: " + failure.getMessage());
            System.exit(5);
        }
    }

    /** The folder of this launcher's jar, where the app's jars are. */
    public static File ownFolder() {
        try {
            return new File(DreamweaveLauncher.class.getProtectionDomain().getCodeSource().getLocation().toURI())
                    .getParentFile();
        } catch (URISyntaxException failure) {
            throw new IllegalStateException("cannot tell where the launcher's jar is: " + failure);
        }
    }

    /** The library given, else the build tree's (share/java/../../app) or an install's (share/java/../../lib). */
    public static File findLibrary(File jarDir, String given) {
        if (given != null) {
            File file = new File(given).getAbsoluteFile();
            if (!file.isFile()) throw new IllegalStateException("--library " + given + ": no such file");
            return file;
        }
        File prefix = jarDir.getParentFile().getParentFile();
        List<File> candidates = new ArrayList<>(List.of(new File(prefix, "app/libdreamweave.so"),
                new File(prefix, "lib/libdreamweave.so"), new File(prefix, "lib64/libdreamweave.so")));
        File[] multiarch = new File(prefix, "lib").listFiles(File::isDirectory);
        if (multiarch != null) for (File dir : multiarch) candidates.add(new File(dir, "libdreamweave.so"));
        for (File candidate : candidates) if (candidate.isFile()) return candidate;
        throw new IllegalStateException("no libdreamweave.so in " + prefix + "/app or " + prefix
                + "/lib; name it with --library PATH");
    }

    /** DreamweaveNative from the app's jars in a loader of their own whose parent is the platform's, as
     *  an app's classes are on a phone: nothing of the app is reachable from the system class loader. */
    public static Class<?> appClass(File jarDir) throws ClassNotFoundException {
        List<URL> urls = new ArrayList<>();
        for (String name : APP_JARS) {
            File jar = new File(jarDir, name);
            if (!jar.isFile()) jar = new File(SYSTEM_JARS, name);
            if (!jar.isFile()) throw new IllegalStateException("no " + name + " in " + jarDir + " or " + SYSTEM_JARS);
            try {
                urls.add(jar.toURI().toURL());
            } catch (MalformedURLException failure) {
                throw new IllegalStateException(jar + ": " + failure);
            }
        }
        ClassLoader loader = new URLClassLoader("dreamweave-app", urls.toArray(new URL[0]),
                ClassLoader.getPlatformClassLoader());
        return Class.forName(NATIVE_CLASS, true, loader);
    }

    /** Runs the program (DreamweaveNative.main) on this thread and answers its exit status. Until it
     *  returns, a JVM shutdown (Ctrl-C, SIGTERM) calls onDestroy, waits for the program's normal end
     *  and halts with its status, as the executable ends on those signals. */
    public static int run(Class<?> app, File library, String[] args) throws ReflectiveOperationException {
        Method main = app.getMethod("main", String.class, String[].class);
        Method onDestroy = app.getMethod("onDestroy");
        CountDownLatch ended = new CountDownLatch(1);
        int[] status = {0};
        Thread hook = new Thread(() -> {
            if (ended.getCount() == 0) return;  // the program's own end: System.exit
            try {
                onDestroy.invoke(null);
                ended.await();
            } catch (ReflectiveOperationException | InterruptedException failure) {
                failure.printStackTrace();
            }
            Runtime.getRuntime().halt(status[0]);
        }, "dreamweave-shutdown");
        Runtime.getRuntime().addShutdownHook(hook);
        try {
            status[0] = (Integer) main.invoke(null, library.getPath(), args);
        } catch (InvocationTargetException failure) {
            failure.getCause().printStackTrace();
            status[0] = 1;
        } finally {
            ended.countDown();
        }
        return status[0];
    }
}
