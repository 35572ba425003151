# Strict single precision for every target that links dreamweave_options: each float operation rounded on
# its own (no multiply-add contraction, which g++ does by default on arm64 and wherever FMA is enabled),
# and no fast math. The link line gets it too: linking with -ffast-math or -funsafe-math-optimizations
# brings in crtfastmath.o, which flushes tiny values to zero in the whole program. Placed after a
# consumer's flags, these win; game/format/strict_float.h refuses to compile the formulas where fast math
# still reaches them, and the StrictFloat tests fail at once where contraction or flushing does.
set(DREAMWEAVE_STRICT_FLOAT_COMPILE_OPTIONS -ffp-contract=off -fno-fast-math -fno-unsafe-math-optimizations)
set(DREAMWEAVE_STRICT_FLOAT_LINK_OPTIONS -fno-fast-math -fno-unsafe-math-optimizations)
target_compile_options(dreamweave_options INTERFACE ${DREAMWEAVE_STRICT_FLOAT_COMPILE_OPTIONS})
target_link_options(dreamweave_options INTERFACE ${DREAMWEAVE_STRICT_FLOAT_LINK_OPTIONS})
