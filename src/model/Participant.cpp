#include "model/Participant.h"

#include <algorithm>
#include <utility>
#include <vector>

void sortParticipantsByIndex (Participant* first, Participant* last)
{
    // Stable for any count, so participants that share an index keep the
    // order in which they were listed. The indexes with their positions are
    // sorted, not the participants, and each participant then moves once:
    // a participant is a score of strings, and every file read sorts them.
    const auto count = (size_t) (last - first);
    std::vector<std::pair<int, size_t>> order;
    order.reserve (count);

    for (size_t i = 0; i < count; ++i)
        order.emplace_back (first[i].index, i);

    if (std::is_sorted (order.begin(), order.end()))
        return;

    std::sort (order.begin(), order.end());

    std::vector<Participant> sorted;
    sorted.reserve (count);

    for (const auto& entry : order)
        sorted.push_back (std::move (first[entry.second]));

    std::move (sorted.begin(), sorted.end(), first);
}
