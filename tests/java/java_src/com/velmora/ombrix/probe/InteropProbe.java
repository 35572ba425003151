// Java counterpart of the interop tests: methods of every result kind, throwers, and callers of proxies.
package com.velmora.ombrix.probe;

import com.velmora.ombrix.interop.EngineMessages;
import java.util.ArrayList;
import java.util.List;

public final class InteropProbe {
    private final int start;
    private int count;

    public InteropProbe(int start) {
        this.start = start;
        this.count = start;
    }

    public int increment() {
        return ++count;
    }

    public int start() {
        return start;
    }

    /** Implemented by C++ through a proxy in the tests. */
    public interface Greeter {
        String greet(String name);

        int count();

        void ping();
    }

    public static String echo(String text) { return text; }
    public static int add(int a, int b) { return a + b; }
    public static long twice(long value) { return value * 2; }
    static volatile long counter;
    public static long counterTimes(long factor) { return counter * factor; }
    public static double half(double value) { return value / 2; }
    public static boolean negate(boolean value) { return !value; }
    public static String nothing() { return null; }
    public static int length(String text) { return text.length(); }

    /** The UTF-16 code units of text, as hexadecimal separated by spaces. */
    public static String codeUnits(String text) {
        StringBuilder out = new StringBuilder();
        for (int i = 0; i < text.length(); i++) {
            if (i > 0) out.append(' ');
            out.append(String.format("%04x", (int) text.charAt(i)));
        }
        return out.toString();
    }

    public static void throwIllegalState(String message) { throw new IllegalStateException(message); }
    public static int throwWithoutMessage() { throw new UnsupportedOperationException(); }

    public static String greet(Greeter greeter, String name) { return greeter.greet(name); }
    public static int count(Greeter greeter) { return greeter.count(); }
    public static String describe(Object object) { return object.toString(); }
    public static int hash(Object object) { return object.hashCode(); }
    public static boolean same(Object a, Object b) { return a.equals(b); }

    /** Calls greeter.ping() {@code calls} times on each of {@code threads} Java threads; answers failures seen. */
    public static int pingFromThreads(Greeter greeter, int threads, int calls) throws InterruptedException {
        List<Thread> started = new ArrayList<>();
        int[] failures = new int[1];
        for (int t = 0; t < threads; t++) {
            Thread thread = new Thread(() -> {
                for (int i = 0; i < calls; i++) {
                    try {
                        greeter.ping();
                    } catch (RuntimeException failure) {
                        synchronized (failures) {
                            failures[0]++;
                        }
                    }
                }
            });
            thread.start();
            started.add(thread);
        }
        for (Thread thread : started) thread.join();
        return failures[0];
    }

    /** Calls greeter.ping() and answers the failure's text, or null when it succeeded. */
    public static String pingFailure(Greeter greeter) {
        try {
            greeter.ping();
            return null;
        } catch (RuntimeException failure) {
            return failure.getClass().getName() + ": " + failure.getMessage();
        }
    }

    /** Sends a named message from a fresh Java thread and waits for it. */
    public static void sendFromThread(String objectName, String method, String payload) throws InterruptedException {
        Thread thread = new Thread(() -> EngineMessages.sendMessage(objectName, method, payload));
        thread.start();
        thread.join();
    }

    public static void collectGarbage() {
        System.gc();
        System.runFinalization();
    }
}
