#include "editor/DateRow.h"

namespace
{
    // What the user can do about a date the row shows beside its year box.
    const char* const keptHint = "Choose a year to replace it";
    const char* const removedHint = "Goes when saved; choose a year to keep one";

    juce::String padded (const juce::String& text) { return text.paddedLeft ('0', 2); }

    bool isNumberOfDigits (const juce::String& text, int minDigits, int maxDigits)
    {
        return text.length() >= minDigits && text.length() <= maxDigits && text.containsOnly ("0123456789");
    }

    bool isPartBetween (const juce::String& text, int lowest, int highest)
    {
        return text.isEmpty() || (isNumberOfDigits (text, 1, 2) && text.getIntValue() >= lowest && text.getIntValue() <= highest);
    }

    /** Year, month and day of a date that the boxes can show: a four-digit
        year, then a month of 1 to 12 and a day of 1 to 31 (one or two digits
        each), joined by "-". A part may be left empty at the end ("2018--",
        as earlier versions wrote a year alone), but a day never stands
        without its month. */
    std::optional<juce::StringArray> partsToShow (const juce::String& date)
    {
        const auto parts = juce::StringArray::fromTokens (date, "-", {});

        if (parts.size() > 3 || ! isNumberOfDigits (parts[0], 4, 4)
            || ! isPartBetween (parts[1], 1, 12) || ! isPartBetween (parts[2], 1, 31)
            || (parts[1].isEmpty() && parts[2].isNotEmpty()))
            return std::nullopt;

        return juce::StringArray { parts[0], parts[1], parts[2] };
    }
}

//==============================================================================
DateRow::DateRow (ComboBoxesWithLabel<BrdlComboBox>& rowToUse, YearBox& yearToUse, MonthBox& monthToUse, DayBox& dayToUse)
    : year (yearToUse), month (monthToUse), day (dayToUse), row (rowToUse)
{
    for (auto* box : std::initializer_list<juce::ComboBox*> { &year, &month, &day })
        box->addListener (this);
}

DateRow::~DateRow()
{
    for (auto* box : std::initializer_list<juce::ComboBox*> { &year, &month, &day })
        box->removeListener (this);
}

DateRow::Texts DateRow::boxTexts() const
{
    // "None" is told to the listeners before the box clears it.
    auto textOf = [] (const juce::ComboBox& box)
    {
        return box.getSelectedId() == BrdlComboBox::noneItemId ? juce::String() : box.getText();
    };

    return { textOf (year), textOf (month), textOf (day) };
}

juce::String DateRow::getDate() const
{
    const auto texts = boxTexts();

    if (shownDate.has_value() && texts == shownTexts)
        return *shownDate;

    if (texts.year.isEmpty())
        return {};

    if (texts.month.isEmpty())
        return texts.year;

    if (texts.day.isEmpty())
        return texts.year + "-" + padded (texts.month);

    return texts.year + "-" + padded (texts.month) + "-" + padded (texts.day);
}

void DateRow::setDate (const juce::String& date)
{
    // Forgotten while the boxes change, so their notifications see no date.
    shownDate.reset();
    removedDate.clear();

    const auto parts = partsToShow (date).value_or (juce::StringArray { {}, {}, {} });

    auto show = [] (juce::ComboBox& box, const juce::String& text, juce::NotificationType notification)
    {
        if (text.isEmpty())
            box.setSelectedId (0, notification);
        else
            box.setText (text, notification);
    };

    show (year, parts[0], juce::sendNotificationSync);
    show (month, parts[1].isEmpty() ? juce::String() : padded (parts[1]), juce::sendNotificationSync);
    show (day, parts[2].isEmpty() ? juce::String() : padded (parts[2]), juce::dontSendNotification);

    remember (date.isNotEmpty() ? std::optional<juce::String> (date) : std::nullopt);
}

void DateRow::clear (juce::NotificationType notification)
{
    shownDate.reset();
    removedDate.clear();

    for (auto* box : std::initializer_list<juce::ComboBox*> { &year, &month, &day })
        box->setSelectedId (0, notification);

    remember (std::nullopt);
}

void DateRow::remember (std::optional<juce::String> date)
{
    shownDate = std::move (date);
    shownTexts = boxTexts();

    // A box that showed nothing may be stepped back to nothing, which gives
    // the shown date back; one that showed a value keeps one under the keys.
    year.setArrowsReachNothingChosen (shownTexts.year.isEmpty());
    month.setArrowsReachNothingChosen (shownTexts.month.isEmpty());
    day.setArrowsReachNothingChosen (shownTexts.day.isEmpty());

    showNote();
}

juce::String DateRow::getKeptText() const
{
    if (! shownDate.has_value() || partsToShow (*shownDate).has_value() || ! (boxTexts() == shownTexts))
        return {};

    return *shownDate;
}

juce::String DateRow::getRemovedText() const
{
    return boxTexts().year.isEmpty() ? removedDate : juce::String();
}

void DateRow::comboBoxChanged (juce::ComboBox* box)
{
    // "None" in the year box takes the date away, also one the boxes could
    // not show; the row says so until another date is shown.
    if (box == &year && box->getSelectedId() == BrdlComboBox::noneItemId && shownDate.has_value())
    {
        removedDate = *shownDate;
        shownDate.reset();
    }

    showNote();
}

void DateRow::showNote()
{
    const auto kept = getKeptText();
    const auto removed = getRemovedText();
    const auto note = kept.isNotEmpty()      ? "Kept: " + kept + "\n" + keptHint
                      : removed.isNotEmpty() ? "Removed: " + removed + "\n" + removedHint
                                             : juce::String();

    if (note == noteShown)
        return;

    noteShown = note;

    // The note stands where the month and day boxes were; a date chosen
    // starts from its year, and brings them back.
    const auto tooltip = kept.isNotEmpty()
                             ? "\"" + kept + "\" is kept as it was written. To replace it, choose a year (the arrow "
                               "keys step through the years); to remove it, choose \"None\" in the year box."
                         : removed.isNotEmpty()
                             ? "\"" + removed + "\" will be removed when the file is saved. Choose a year to give "
                               "a date instead."
                             : juce::String();

    row.setNote (note, tooltip, 1);
}

void DateRow::refillDays()
{
    auto dayText = day.getText();
    day.setDaysForMonth (month.getText().getIntValue(), year.getText().getIntValue());

    auto lastDay = day.getNumItems() - 1;

    if (dayText.getIntValue() > lastDay)
        dayText = juce::String (lastDay);

    day.setText (dayText, juce::sendNotificationAsync);
}
