// Starts the game as a phone starts an app: the app's jars in a class loader of their own (not on the
// class path), the advertising library chosen from Java before any native code runs, then the game.
//   java -cp consumer-launcher.jar com.consumerstudio.launcher.ConsumerLauncher LIBRARY.so JAR...
package com.consumerstudio.launcher;

import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;

public final class ConsumerLauncher {
    private ConsumerLauncher() {}

    public static void main(String[] args) throws Exception {
        if (args.length < 2) {
            System.err.println("usage: ConsumerLauncher LIBRARY.so JAR...");
            System.exit(2);
        }
        URL[] jars = new URL[args.length - 1];
        for (int i = 1; i < args.length; i++) jars[i - 1] = new File(args[i]).toURI().toURL();
        // Left open: the advertising library's threads load classes from it until the process ends.
        ClassLoader app = new URLClassLoader("consumer-app", jars, ClassLoader.getPlatformClassLoader());
        Thread.currentThread().setContextClassLoader(app);

        Class.forName("com.velmora.ombrix.sim.SimulatedAdControl", true, app).getMethod("install").invoke(null);
        File library = new File(args[0]).getAbsoluteFile();
        int status = (Integer) Class.forName("com.consumerstudio.game.ConsumerGame", true, app)
                .getMethod("play", String.class).invoke(null, library.getPath());
        if (status == 0) {
            System.out.println("consumer_launcher: Java-first start on " + System.getProperty("os.arch") + ": "
                    + library.getName() + " paid one reward");
        }
        System.exit(status);
    }
}
