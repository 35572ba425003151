// Runs the simulated library's delayed work on a few worker threads ("lanes"), one lane per advert so an
// advert's outcome and events keep their order. Its clock is either real time or driven by the game.
package com.velmora.ombrix.sim;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Objects;
import java.util.PriorityQueue;

final class SimScheduler {
    private static final int LANES = 3;

    private static final class Task implements Comparable<Task> {
        final String key;
        long due;  // while held: the milliseconds it had left
        final long seq;
        final Runnable work;

        Task(String key, long due, long seq, Runnable work) {
            this.key = key;
            this.due = due;
            this.seq = seq;
            this.work = work;
        }

        @Override
        public int compareTo(Task other) {
            if (due != other.due) return Long.compare(due, other.due);
            return Long.compare(seq, other.seq);
        }
    }

    // The game's clock reaches the manual clock lazily, so an idle game runs no Java code per frame: the
    // host adds each frame's milliseconds to the AHEAD_MILLIS word, which "now" includes, and calls
    // advance only once DUE_IN_MILLIS of them have gathered (queued work is due). Both are host words
    // (the library, and so its scheduler, is one per process) that the host reads and writes on the
    // game's thread; advance folds the ahead time into the clock.

    private final Object lock = new Object();
    private final List<PriorityQueue<Task>> queues = new ArrayList<>();
    private final boolean[] busy = new boolean[LANES];
    // Keys whose work waits (a paused advert's), with that work.
    private final Map<String, List<Task>> held = new HashMap<>();
    private final long origin = System.nanoTime();
    private boolean manual;
    private long manualNow;
    // Manual clock only: work runs only while an advance is in progress, so headless frames stay deterministic.
    private boolean advancing;
    private long seq;

    SimScheduler() {
        for (int i = 0; i < LANES; i++) {
            queues.add(new PriorityQueue<>());
            final int lane = i;
            Thread worker = new Thread(() -> runLane(lane), "velmora-sim-" + i);
            worker.setDaemon(true);
            worker.start();
        }
    }

    /** Milliseconds on the current clock. */
    long now() {
        synchronized (lock) {
            return nowLocked();
        }
    }

    private long nowLocked() {
        if (!manual) return (System.nanoTime() - origin) / 1_000_000L;
        return manualNow + HostWords.get(HostWords.AHEAD_MILLIS);
    }

    private void publishDueLocked() {
        long due = Long.MAX_VALUE;
        for (PriorityQueue<Task> queue : queues) {
            Task head = queue.peek();
            if (head != null) due = Math.min(due, head.due);
        }
        HostWords.set(HostWords.DUE_IN_MILLIS, due == Long.MAX_VALUE ? Long.MAX_VALUE : due - manualNow);
    }

    /** Switches between real time and a clock that moves only by {@link #advance}. */
    void setManual(boolean value) {
        synchronized (lock) {
            if (value && !manual) {
                manualNow = (System.nanoTime() - origin) / 1_000_000L;
                HostWords.set(HostWords.AHEAD_MILLIS, 0);
            }
            manual = value;
            publishDueLocked();
            lock.notifyAll();
        }
    }

    /** Runs {@code work} on the lane of {@code key} once {@code delayMillis} have passed. */
    void schedule(String key, long delayMillis, Runnable work) {
        synchronized (lock) {
            List<Task> waiting = held.get(key);
            if (waiting != null) {
                waiting.add(new Task(key, Math.max(0, delayMillis), seq++, work));
                return;
            }
            laneOf(key).add(new Task(key, nowLocked() + Math.max(0, delayMillis), seq++, work));
            publishDueLocked();
            lock.notifyAll();
        }
    }

    private PriorityQueue<Task> laneOf(String key) {
        return queues.get(Math.floorMod(key == null ? 0 : key.hashCode(), LANES));
    }

    /** The work of {@code key}, queued or scheduled from now on, waits until {@link #release}; its clock
     *  stands still meanwhile, so each piece runs as long after the release as it had left. */
    void hold(String key) {
        synchronized (lock) {
            if (held.containsKey(key)) return;
            List<Task> waiting = new ArrayList<>();
            long now = nowLocked();
            PriorityQueue<Task> lane = laneOf(key);
            for (Task task : lane) {
                if (Objects.equals(task.key, key)) waiting.add(task);
            }
            lane.removeAll(waiting);
            for (Task task : waiting) task.due = Math.max(0, task.due - now);
            held.put(key, waiting);
            publishDueLocked();
        }
    }

    /** Lets the work of {@code key} that {@link #hold} kept go on. */
    void release(String key) {
        synchronized (lock) {
            List<Task> waiting = held.remove(key);
            if (waiting == null) return;
            long now = nowLocked();
            for (Task task : waiting) {
                task.due += now;
                laneOf(key).add(task);
            }
            publishDueLocked();
            lock.notifyAll();
        }
    }

    /** Manual clock: moves time on and waits until every piece of work due by then has run. */
    void advance(long millis) {
        synchronized (lock) {
            if (!manual) return;
            manualNow += HostWords.get(HostWords.AHEAD_MILLIS) + Math.max(0, millis);
            HostWords.set(HostWords.AHEAD_MILLIS, 0);
            publishDueLocked();
            // Nothing due: the workers are not woken, so the game's frames cost them nothing while idle.
            if (quietLocked()) return;
            advancing = true;
            lock.notifyAll();
            try {
                while (!quietLocked()) lock.wait();
            } catch (InterruptedException interrupted) {
                Thread.currentThread().interrupt();
            } finally {
                advancing = false;
            }
        }
    }

    /** Drops every queued piece of work. */
    void clear() {
        synchronized (lock) {
            for (PriorityQueue<Task> queue : queues) queue.clear();
            held.clear();
            publishDueLocked();
            lock.notifyAll();
        }
    }

    private boolean quietLocked() {
        long now = nowLocked();
        for (int i = 0; i < LANES; i++) {
            if (busy[i]) return false;
            Task head = queues.get(i).peek();
            if (head != null && head.due <= now) return false;
        }
        return true;
    }

    private Task takeLocked(int lane) throws InterruptedException {
        while (true) {
            Task head = queues.get(lane).peek();
            long now = nowLocked();
            boolean mayRun = !manual || advancing;
            if (head != null && head.due <= now && mayRun) {
                busy[lane] = true;
                Task task = queues.get(lane).poll();
                publishDueLocked();
                return task;
            }
            if (head == null || manual) {
                lock.wait();
            } else {
                lock.wait(Math.max(1, head.due - now));
            }
        }
    }

    private void runLane(int lane) {
        while (true) {
            Task task;
            synchronized (lock) {
                try {
                    task = takeLocked(lane);
                } catch (InterruptedException interrupted) {
                    return;
                }
            }
            try {
                task.work.run();
            } catch (Throwable failure) {
                failure.printStackTrace();
            }
            synchronized (lock) {
                busy[lane] = false;
                lock.notifyAll();
            }
        }
    }
}
