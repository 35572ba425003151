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

# -Ofast cannot be taken back by a later flag: refuse it where a consumer hands it to every target.
foreach(flags CMAKE_CXX_FLAGS CMAKE_C_FLAGS CMAKE_EXE_LINKER_FLAGS CMAKE_SHARED_LINKER_FLAGS)
  foreach(config "" _DEBUG _RELEASE _RELWITHDEBINFO _MINSIZEREL)
    if(" ${${flags}${config}} " MATCHES " -Ofast ")
      message(FATAL_ERROR "${flags}${config} has -Ofast, which makes the game's float formulas differ between "
                          "processors and flushes tiny values to zero; use -O3")
    endif()
  endforeach()
endforeach()
