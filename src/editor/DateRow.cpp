#include "editor/DateRow.h"

namespace
{
    juce::String padded (const juce::String& text) { return text.paddedLeft ('0', 2); }

    // What the three boxes read; empty while any of them is.
    juce::String joined (const juce::String& yearText, const juce::String& monthText, const juce::String& dayText)
    {
        if (yearText.isEmpty() || monthText.isEmpty() || dayText.isEmpty())
            return {};

        return yearText + "-" + padded (monthText) + "-" + padded (dayText);
    }

    // What the three boxes show of a stored date; no year when it has none.
    struct ShownDate { juce::String year, month, day; };

    ShownDate split (const juce::String& date)
    {
        auto yearText = date.upToFirstOccurrenceOf ("-", false, false);

        if (yearText.isEmpty())
            return {};

        auto monthText = date.fromFirstOccurrenceOf ("-", false, false).upToLastOccurrenceOf ("-", false, false);
        auto dayText = date.fromLastOccurrenceOf ("-", false, false);
        return { padded (yearText), padded (monthText), padded (dayText) };
    }
}

juce::String DateRow::getDate() const
{
    return joined (year.getText(), month.getText(), day.getText());
}

void DateRow::setDate (const juce::String& date)
{
    const auto shown = split (date);

    if (shown.year.isEmpty())
        return;

    year.setText (shown.year, juce::sendNotificationSync);
    month.setText (shown.month, juce::sendNotificationSync);
    day.setText (shown.day, juce::dontSendNotification);
}

juce::String DateRow::asShown (const juce::String& date)
{
    const auto shown = split (date);
    return joined (shown.year, shown.month, shown.day);
}

void DateRow::clear (juce::NotificationType notification)
{
    for (auto* box : std::initializer_list<juce::ComboBox*> { &year, &month, &day })
        box->setSelectedId (0, notification);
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
