#pragma once

#include "model/Participant.h"

#include <initializer_list>

/** The participant's fields as the service names them, each with the member
    that carries it: the one place where they are mapped. The upload's JSON,
    the service's replies and the look-up of a published participant all go
    through it. Reading goes through the participant's setters, so it trims
    where the field says so; writing copies values unchanged. */
namespace ParticipantFields
{
    /** The value that the service's key names ("post_code"; "role" is the
        main role's text, "role_category" its category); empty for a key that
        names no field. */
    juce::String get (const Participant& participant, const juce::String& key);

    /** Sets the text field that the key names through its setter; a key that
        names no text field ("role" among them) changes nothing. */
    void set (Participant& participant, const juce::String& key, const juce::String& value);

    /** Sets the fields of those keys from the text properties of the same
        names of a JSON object: a missing property, or a value that is no
        text (an object, an array), sets an empty text. */
    void setFromJson (Participant& participant, const juce::var& object, std::initializer_list<const char*> keys);
}

/** The twenty named form fields of a participant, in their fixed order, with
    case-insensitive keys. Values are copied unchanged. */
juce::StringPairArray participantToFormFields (const Participant& participant);

/** Overwrites the fields of target from named form fields; a missing key stores
    an empty text. hashid, index and additionalRoles keep their values. */
void participantFromFormFields (Participant& target, const juce::StringPairArray& pairs);
