// SHA-256 throughput of the Hub's package digest (OpenSSL through platform/Crypto) against
// juce::SHA256, on the same 64 MiB of random bytes in memory. The counters report bytes
// per second; the package check needs at least 1.5 GB/s.
//
//   build-release/bench/hub_benchmarks --benchmark_filter=Sha256 --benchmark_repetitions=5

#include "platform/Crypto.h"

#include <benchmark/benchmark.h>
#include <juce_cryptography/juce_cryptography.h>

namespace
{
const juce::MemoryBlock& randomBytes()
{
    static const juce::MemoryBlock bytes = [] {
        juce::MemoryBlock block (64 << 20);
        juce::Random random (1234);
        random.fillBitsRandomly (block.getData(), block.getSize());
        return block;
    }();
    return bytes;
}

void Sha256Hub (benchmark::State& state)
{
    const auto& bytes = randomBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize (Crypto::sha256Hex (bytes.getData(), bytes.getSize()));
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bytes.getSize());
}

void Sha256Juce (benchmark::State& state)
{
    const auto& bytes = randomBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize (juce::SHA256 (bytes.getData(), bytes.getSize()).toHexString());
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bytes.getSize());
}
}

BENCHMARK (Sha256Hub)->Unit (benchmark::kMillisecond);
BENCHMARK (Sha256Juce)->Unit (benchmark::kMillisecond);
