// The few numbers the host reads or writes every frame, kept in memory the host addresses directly: even
// a JNI field access (a switch of the thread's state each time) was a visible part of an idle frame.
package com.velmora.ombrix.sim;

import java.lang.invoke.MethodHandles;
import java.lang.invoke.VarHandle;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;

final class HostWords {
    // Byte offsets of the words; the host's copy of this layout is in simulated_ads/simulated_ad_library.cpp.
    static final int AHEAD_MILLIS = 0;
    static final int DUE_IN_MILLIS = 8;
    static final int SCREEN_REVISION = 16;
    private static final int COUNT = 3;

    private static final VarHandle LONGS =
            MethodHandles.byteBufferViewVarHandle(long[].class, ByteOrder.nativeOrder());
    // Aligned, so that each word is read and written whole on both sides.
    private static final ByteBuffer WORDS =
            ByteBuffer.allocateDirect((COUNT + 1) * Long.BYTES).alignedSlice(Long.BYTES);

    static {
        set(DUE_IN_MILLIS, Long.MAX_VALUE);
    }

    private HostWords() {}

    static long get(int word) {
        return (long) LONGS.getVolatile(WORDS, word);
    }

    static void set(int word, long value) {
        LONGS.setVolatile(WORDS, word, value);
    }

    /** For the host: the direct buffer whose address it reads and writes the words at. */
    static ByteBuffer buffer() {
        return WORDS;
    }
}
