#include "model/Participant.h"

#include <algorithm>
#include <utility>
#include <vector>

juce::StringPairArray participantToFormFields (const Participant& p)
{
    juce::StringPairArray pairs (true);

    pairs.set ("name", p.name);
    pairs.set ("isni", p.isni);
    pairs.set ("address1", p.address1);
    pairs.set ("address2", p.address2);
    pairs.set ("city", p.city);
    pairs.set ("state", p.state);
    pairs.set ("post_code", p.postCode);
    pairs.set ("country", p.country);
    pairs.set ("rights_organization", p.rightsOrganization);
    pairs.set ("email", p.email);
    pairs.set ("ipi_cae", p.ipiCae);
    pairs.set ("publisher", p.publisher);
    pairs.set ("birth_date", p.birthDate);
    pairs.set ("role", p.role.role);
    pairs.set ("participation_date", p.participationDate);
    pairs.set ("manager", p.manager);
    pairs.set ("attorney", p.attorney);
    pairs.set ("notes", p.notes);
    pairs.set ("apple_artist_id", p.appleArtistId);
    pairs.set ("role_category", p.role.category);

    return pairs;
}

void participantFromFormFields (Participant& target, const juce::StringPairArray& pairs)
{
    const auto get = [&pairs] (const char* key) { return pairs.getValue (key, {}); };

    target.setName (get ("name"));
    target.setIsni (get ("isni"));
    target.setAddress1 (get ("address1"));
    target.setAddress2 (get ("address2"));
    target.setCity (get ("city"));
    target.setState (get ("state"));
    target.setPostCode (get ("post_code"));
    target.setCountry (get ("country"));
    target.setRightsOrganization (get ("rights_organization"));
    target.setEmail (get ("email"));
    target.setIpiCae (get ("ipi_cae"));
    target.setPublisher (get ("publisher"));
    target.setBirthDate (get ("birth_date"));
    target.role = RoleEntry (get ("role_category"), get ("role"));
    target.setParticipationDate (get ("participation_date"));
    target.setManager (get ("manager"));
    target.setAttorney (get ("attorney"));
    target.setNotes (get ("notes"));
    target.setAppleArtistId (get ("apple_artist_id"));
}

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
