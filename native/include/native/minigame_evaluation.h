#pragma once
// Evaluation of a minigame expression graph at a time in ticks, and the analyses the store uses to
// rewrite recurrences.

#include "native/minigame_expression_store.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace velm::native_time {

// The node's value at t with `memo` (one double per node; NaN = not computed yet) shared by every
// node evaluated at the same t. A node that reaches itself evaluates to NaN.
double native_minigame_evaluate(MinigameExpressionStore& store, std::uint32_t node, double t,
                                std::vector<double>& memo);
// The same with a memo of its own; outside a recording the integers 0..4 use the store's caches,
// which hold for the whole tick.
double native_minigame_evaluate_at(MinigameExpressionStore& store, std::uint32_t node, double t);

// Degree of the node as a polynomial in t; -1 when unknown or not a polynomial.
std::int32_t native_minigame_time_degree(MinigameExpressionStore& store, std::uint32_t node);
bool native_minigame_depends_on(MinigameExpressionStore& store, std::uint32_t node, std::uint32_t address);
// Through children only, answering yes once the graph is deeper than the bound allows.
bool native_minigame_depends_on_bounded(MinigameExpressionStore& store, std::uint32_t node, std::uint32_t address,
                                        std::int32_t depth = 0);
// Slope and intercept nodes with node = slope x variable(address) + intercept, appended to the
// store; empty (and nothing appended) when the node is not linear in the variable.
std::optional<std::pair<std::uint32_t, std::uint32_t>> native_minigame_linear_parts(MinigameExpressionStore& store,
                                                                                    std::uint32_t node,
                                                                                    std::uint32_t address, bool angle);

// The sum of the node's values at ticks 1, 2, ..., t, extended to real t.
double native_minigame_tick_sum(MinigameExpressionStore& store, std::uint32_t node, double t);
// The integral of the node over [0, x].
double native_minigame_integral(MinigameExpressionStore& store, std::uint32_t node, double x);
// ln(a) / (a - 1) times the integral over [0, x] of a^(x - u) second(u) du, for a recurrence node
// with factor a and addend second.
double native_minigame_decay_integral(MinigameExpressionStore& store, std::uint32_t recurrence, double a, double x);

}  // namespace velm::native_time
