#include "core/services/aes_security_service/aes_security_service.h"

#include <benchmark/benchmark.h>

// The station setting is decrypted at every start and reload; a few hundred bytes of JSON.
static void BM_EncryptDecrypt(benchmark::State &state)
{
    const AESSecurityService service;
    const QString text(int(state.range(0)), QLatin1Char('x'));
    for (auto _ : state) {
        const QString encrypted = service.encryptText(text);
        benchmark::DoNotOptimize(service.decryptText(encrypted));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EncryptDecrypt)->Arg(256)->Arg(4096);

BENCHMARK_MAIN();
