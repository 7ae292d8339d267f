#include "editor/DateRow.h"

namespace
{
    juce::String padded (const juce::String& text) { return text.paddedLeft ('0', 2); }
}

juce::String DateRow::getDate() const
{
    if (year.getText().isEmpty() || month.getText().isEmpty() || day.getText().isEmpty())
        return {};

    return year.getText() + "-" + padded (month.getText()) + "-" + padded (day.getText());
}

void DateRow::setDate (const juce::String& date)
{
    auto yearText = date.upToFirstOccurrenceOf ("-", false, false);
    auto monthText = date.fromFirstOccurrenceOf ("-", false, false).upToLastOccurrenceOf ("-", false, false);
    auto dayText = date.fromLastOccurrenceOf ("-", false, false);

    if (yearText.isEmpty())
        return;

    year.setText (padded (yearText), juce::sendNotificationSync);
    month.setText (padded (monthText), juce::sendNotificationSync);
    day.setText (padded (dayText), juce::dontSendNotification);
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
