#include "look/ImmediateChanges.h"

/** The value the widget and this share: it keeps what the widget sets, and
    tells at once. */
class ImmediateChanges::Source final : public juce::Value::ValueSource
{
public:
    Source (const juce::var& initialValue, ImmediateChanges& ownerToTell)
        : value (initialValue), owner (&ownerToTell)
    {
    }

    juce::var getValue() const override { return value; }

    void setValue (const juce::var& newValue) override
    {
        // The value's own listeners (the widget among them) hear of a new
        // value later, as they would of one not shared.
        const auto isNew = ! newValue.equalsWithSameType (value);
        value = newValue;

        if (isNew)
            sendChangeMessage (false);

        if (owner != nullptr)
            owner->changedNow (newValue);
    }

    juce::var value;
    ImmediateChanges* owner;
};

ImmediateChanges::ImmediateChanges (juce::Value& widgetValue, std::function<void (const juce::var&)> changed)
    : callback (std::move (changed))
{
    source = new Source (widgetValue.getValue(), *this);
    shared = juce::Value (source);

    // The widget sets a shared value on every change (a value of its own it
    // sets only where another holds it too), and takes the shared one's
    // content, which is its own.
    widgetValue.referTo (shared);
}

ImmediateChanges::~ImmediateChanges()
{
    // The widget may set the value on its way out.
    source->owner = nullptr;
    cancelPendingUpdate();
}

void ImmediateChanges::changedNow (const juce::var& valueSet)
{
    if (quietDepth > 0 || callback == nullptr)
        return;

    callback (valueSet);
    triggerAsyncUpdate();
}

void ImmediateChanges::handleAsyncUpdate()
{
    if (callback != nullptr)
        callback (source->getValue());
}
