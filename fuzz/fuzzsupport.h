#pragma once
// Shared by every fuzz target: each one is a libFuzzer entry function (LLVMFuzzerTestOneInput)
// that the fuzz build links with libFuzzer and the normal build links with replay.cpp, which runs
// it over kept inputs. A failed check aborts, so both report it as a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define BRELLOW_FUZZ_CHECK(condition)                                                                    \
    do {                                                                                                 \
        if (!(condition)) {                                                                              \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);    \
            std::abort();                                                                                \
        }                                                                                                \
    } while (false)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
