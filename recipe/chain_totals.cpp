#include "recipe/chain_totals.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "recipe/chain_walk.h"
#include "recipe/std_link.h"

namespace ChainTotals {
namespace {

// A running sum; a duration that leaves 64 bits or charges that leave the finite doubles make
// their part unknown.
struct TSum {
  bool durationOk = true;
  bool chargeOk = true;
  std::int64_t duration = 0;
  double qa = 0;
  double qc = 0;
  double q = 0;

  void Add(std::int64_t d, double a, double c, double total) {
    if (durationOk && __builtin_add_overflow(duration, d, &duration))
      durationOk = false;
    qa += a;
    qc += c;
    q += total;
  }
  void Add(const TSum& other) {
    durationOk = durationOk && other.durationOk;
    Add(other.duration, other.qa, other.qc, other.q);
  }
  void Multiply(std::uint32_t times) {
    if (durationOk && __builtin_mul_overflow(duration, static_cast<std::int64_t>(times), &duration))
      durationOk = false;
    qa *= times;
    qc *= times;
    q *= times;
  }
};

struct TLoop {
  std::size_t start;
  std::size_t end;
  std::int32_t count;
};

struct TChain {
  std::vector<const TStdLink*> links;
  std::vector<TLoop> loops;
  std::vector<std::ptrdiff_t> targetOf;  // position of each element's loop target, -1 for none
};

TChain Collect(const TStdLink* first) {
  TChain chain;
  std::unordered_map<const TStdLink*, std::size_t> position;
  for (const TStdLink* link = first; link != nullptr; link = link->Next) {
    position.emplace(link, chain.links.size());
    chain.links.push_back(link);
  }
  chain.targetOf.assign(chain.links.size(), -1);
  for (std::size_t i = 0; i < chain.links.size(); ++i) {
    const auto target = position.find(chain.links[i]->LoopTarget);
    if (chain.links[i]->LoopTarget == nullptr || target == position.end())
      continue;  // no loop, or one whose start has left the chain
    chain.targetOf[i] = static_cast<std::ptrdiff_t>(target->second);
    chain.loops.push_back({target->second, i, chain.links[i]->LoopCount});
  }
  return chain;
}

// Every loop starts strictly before it ends, no element bounds two loops, and any two loops are
// disjoint or one lies strictly inside the other.
bool ProperlyNested(const TChain& chain) {
  std::vector<bool> bound(chain.links.size(), false);
  for (const TLoop& loop : chain.loops) {
    if (loop.start >= loop.end || bound[loop.start] || bound[loop.end])
      return false;
    bound[loop.start] = bound[loop.end] = true;
  }
  for (std::size_t i = 0; i < chain.loops.size(); ++i)
    for (std::size_t j = i + 1; j < chain.loops.size(); ++j) {
      const TLoop& a = chain.loops[i];
      const TLoop& b = chain.loops[j];
      const bool disjoint = a.end < b.start || b.end < a.start;
      const bool nested =
          (a.start < b.start && b.end < a.end) || (b.start < a.start && a.end < b.end);
      if (!disjoint && !nested)
        return false;
    }
  return true;
}

TSum Own(const TStdLink& link) {
  TSum sum;
  sum.Add(link.Duration, link.Charge.Qa, link.Charge.Qc, link.Charge.Q);
  return sum;
}

// Inner loops first: each loop's whole repeated total stands on its start element, which then
// spans to the element after the loop's end, so an outer loop sums its body span by span.
TSum MultiplyOut(const TChain& chain) {
  const std::size_t n = chain.links.size();
  std::vector<TSum> span(n);
  std::vector<std::size_t> nextSpan(n);
  for (std::size_t i = 0; i < n; ++i) {
    span[i] = Own(*chain.links[i]);
    nextSpan[i] = i + 1;
  }
  std::vector<TLoop> loops = chain.loops;
  std::stable_sort(loops.begin(), loops.end(), [](const TLoop& a, const TLoop& b) {
    return a.end - a.start < b.end - b.start;
  });
  for (const TLoop& loop : loops) {
    TSum body;
    for (std::size_t i = loop.start; i <= loop.end; i = nextSpan[i])
      body.Add(span[i]);
    body.Multiply(static_cast<std::uint32_t>(loop.count) + 1u);
    span[loop.start] = body;
    nextSpan[loop.start] = loop.end + 1;
  }
  TSum total;
  for (std::size_t i = 0; i < n; i = nextSpan[i])
    total.Add(span[i]);
  return total;
}

// The chain as the rectifier runs it: a loop end sends the run back to its start until its
// counter is used up, then resets the counter for the next pass of any loop around it. False
// when the walk is cut off.
bool Walk(const TChain& chain, TSum& total) {
  const std::size_t n = chain.links.size();
  std::vector<std::int32_t> counter(n);
  for (std::size_t i = 0; i < n; ++i)
    counter[i] = chain.links[i]->LoopCount;
  std::int64_t visits = 0;
  for (std::size_t i = 0; i < n;) {
    if (++visits > MaxWalkVisits)
      return false;
    total.Add(Own(*chain.links[i]));
    if (!total.durationOk && !total.chargeOk)
      return true;
    if (ChainWalk::Advance(chain.targetOf[i] >= 0, counter[i], chain.links[i]->LoopCount) ==
        ChainWalk::TStep::LoopTarget)
      i = static_cast<std::size_t>(chain.targetOf[i]);
    else
      ++i;
  }
  return true;
}

}  // namespace

TTotals Calculate(const TStdLink* first) {
  TTotals totals;
  const TChain chain = Collect(first);
  if (chain.links.empty())
    return totals;

  bool durationValid = true;
  bool chargeValid = true;
  for (const TStdLink* link : chain.links) {
    durationValid = durationValid && link->HasDuration;
    chargeValid = chargeValid && link->Charge.Valid;
  }

  TSum sum;
  sum.chargeOk = chargeValid;
  if (durationValid || chargeValid) {
    if (ProperlyNested(chain))
      sum = MultiplyOut(chain);
    else if (!Walk(chain, sum))
      durationValid = chargeValid = false;
  }
  durationValid = durationValid && sum.durationOk;
  chargeValid =
      chargeValid && std::isfinite(sum.qa) && std::isfinite(sum.qc) && std::isfinite(sum.q);

  totals.DurationValid = durationValid;
  if (durationValid)
    totals.Duration = sum.duration;
  totals.Charge.Valid = chargeValid;
  if (chargeValid) {
    totals.Charge.Qa = sum.qa;
    totals.Charge.Qc = sum.qc;
    totals.Charge.Q = sum.q;
  }
  return totals;
}

}  // namespace ChainTotals
