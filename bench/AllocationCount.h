#pragma once
// Heap allocations counted by the malloc, calloc and realloc this benchmark executable interposes
// (defined in board_bench.cpp).
void BenchCountAllocations(bool on);
long long BenchAllocations();
void BenchResetAllocations();
