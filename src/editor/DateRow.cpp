#include "editor/DateRow.h"

namespace
{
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
    return { year.getText(), month.getText(), day.getText() };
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

    if (date.isNotEmpty())
    {
        shownDate = date;
        shownTexts = boxTexts();
    }

    showKeptText();
}

void DateRow::clear (juce::NotificationType notification)
{
    shownDate.reset();

    for (auto* box : std::initializer_list<juce::ComboBox*> { &year, &month, &day })
        box->setSelectedId (0, notification);

    showKeptText();
}

juce::String DateRow::getKeptText() const
{
    if (! shownDate.has_value() || partsToShow (*shownDate).has_value() || ! (boxTexts() == shownTexts))
        return {};

    return *shownDate;
}

void DateRow::comboBoxChanged (juce::ComboBox* box)
{
    // "None" takes the date away, also one the boxes could not show.
    if (box->getSelectedId() == BrdlComboBox::noneItemId)
        shownDate.reset();

    showKeptText();
}

void DateRow::showKeptText()
{
    const auto kept = getKeptText();

    if (kept == keptTextShown)
        return;

    keptTextShown = kept;

    // The note stands where the month and day boxes were; a date chosen
    // starts from its year, and brings them back.
    row.setNote (kept.isNotEmpty() ? "Kept: " + kept : juce::String(),
                 kept.isNotEmpty() ? "\"" + kept + "\" is kept as it was written. Choose a year to replace it, "
                                     "or \"None\" to remove it."
                                   : juce::String(),
                 1);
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
