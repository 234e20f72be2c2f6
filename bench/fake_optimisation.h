#pragma once

// The fake xtb that optimises for thousands of cycles. Its flood is as long as the plain one
// (fake_line_count lines); its paced run gives the chart `paced_cycles` cycles,
// `paced_cycles_per_ms` at a time each millisecond: far faster than xtb gives them (a cycle
// every few milliseconds for the smallest molecules), so every batch of the chart is full.
inline constexpr int paced_cycles = 5000;
inline constexpr int paced_cycles_per_ms = 10;
