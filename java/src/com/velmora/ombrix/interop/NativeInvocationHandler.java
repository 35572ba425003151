// Forwards every call on a java.lang.reflect.Proxy to a C++ object named by an id in the native registry.
// Object's own methods are answered here; when the proxy is collected the reaper frees the native entry.
package com.velmora.ombrix.interop;

import java.lang.ref.PhantomReference;
import java.lang.ref.ReferenceQueue;
import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;
import java.util.Collections;
import java.util.HashSet;
import java.util.Set;

public final class NativeInvocationHandler implements InvocationHandler {
    private final long targetId;
    private final String label;

    private NativeInvocationHandler(long targetId, String label) {
        this.targetId = targetId;
        this.label = label;
    }

    /** Makes a proxy of {@code iface} whose calls go to native target {@code targetId}. */
    public static Object newProxy(Class<?> iface, long targetId) {
        NativeInvocationHandler handler = new NativeInvocationHandler(targetId, iface.getName());
        Object proxy = Proxy.newProxyInstance(iface.getClassLoader(), new Class<?>[] {iface}, handler);
        Reaper.track(proxy, targetId);
        return proxy;
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) throws Throwable {
        if (method.getDeclaringClass() == Object.class) {
            switch (method.getName()) {
                case "toString":
                    return "NativeProxy[" + label + "#" + targetId + "]";
                case "hashCode":
                    return System.identityHashCode(proxy);
                case "equals":
                    return proxy == args[0];
                default:
                    break;
            }
        }
        return nativeInvoke(targetId, method.getName(), args == null ? new Object[0] : args);
    }

    private static native Object nativeInvoke(long targetId, String method, Object[] args);

    private static native void nativeRelease(long targetId);

    /** Frees the native target of each proxy once the collector has reclaimed the proxy. */
    private static final class Reaper extends Thread {
        private static final ReferenceQueue<Object> QUEUE = new ReferenceQueue<>();
        private static final Set<Tracked> LIVE = Collections.synchronizedSet(new HashSet<>());
        private static Reaper thread;

        private static final class Tracked extends PhantomReference<Object> {
            final long targetId;

            Tracked(Object proxy, long targetId) {
                super(proxy, QUEUE);
                this.targetId = targetId;
            }
        }

        private Reaper() {
            super("ombrix-proxy-reaper");
            setDaemon(true);
        }

        static void track(Object proxy, long targetId) {
            LIVE.add(new Tracked(proxy, targetId));
            synchronized (Reaper.class) {
                if (thread == null) {
                    thread = new Reaper();
                    thread.start();
                }
            }
        }

        @Override
        public void run() {
            while (true) {
                try {
                    Tracked tracked = (Tracked) QUEUE.remove();
                    LIVE.remove(tracked);
                    nativeRelease(tracked.targetId);
                } catch (InterruptedException ignored) {
                    // keep reaping: the native side relies on it
                } catch (Throwable failure) {
                    failure.printStackTrace();
                }
            }
        }
    }
}
