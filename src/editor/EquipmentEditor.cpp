#include "editor/EquipmentEditor.h"
#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"

namespace
{
    constexpr int labelWidth = 120;

    /** The trash can of the remove button: a lid line, a can with rounded
        corners and two lines inside, stroked in the given colour. */
    std::unique_ptr<juce::Drawable> trashCan (const char* colour)
    {
        const auto svg = juce::String (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" )"
                                       R"(stroke-width="2" stroke-linecap="round" stroke-linejoin="round" stroke=")")
                         + colour
                         + R"("><path d="M3 6h18"/><path d="M9 6V4h6v2"/><rect x="5" y="6" width="14" height="15" rx="2"/>)"
                           R"(<path d="M10 11v6"/><path d="M14 11v6"/></svg>)";

        if (auto xml = juce::parseXML (svg))
            return juce::Drawable::createFromSVG (*xml);

        return nullptr;
    }
}

EquipmentEditor::EquipmentEditor (juce::Button::Listener* removeListener)
{
    nameLabel.setText ("Equipment Name", juce::dontSendNotification);
    nameLabel.setFont (getMontserratRegularFont().withHeight (15.0f));
    nameLabel.setColour (juce::Label::textColourId, ThemePalette::text());
    addAndMakeVisible (nameLabel);

    nameEditor.setMultiLine (false);
    nameEditor.setComponentID ("Equipment Name");
    addAndMakeVisible (nameEditor);

    removeButton = std::make_unique<juce::DrawableButton> ("Remove Equipment", juce::DrawableButton::ImageFitted);
    const auto normal = trashCan ("#000000");
    const auto over = trashCan ("#8E8E8E");
    removeButton->setImages (normal.get(), over.get(), normal.get());
    removeButton->setComponentID ("Remove Equipment");
    addAndMakeVisible (*removeButton);

    if (removeListener != nullptr)
        removeButton->addListener (removeListener);
}

EquipmentEditor::~EquipmentEditor() = default;

juce::String EquipmentEditor::getEquipmentName() const
{
    return nameEditor.getText();
}

void EquipmentEditor::setEquipmentName (const juce::String& name)
{
    nameEditor.setText (name, false);
}

void EquipmentEditor::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::white());
    g.setColour (ThemePalette::dark());
    g.drawRect (getLocalBounds(), 1);
}

void EquipmentEditor::resized()
{
    const auto w = getWidth();
    const auto nameWidth = juce::jmin (juce::jmax (0, w - 20), w - 75);
    const auto height = juce::jmax (0, getHeight() - 20);

    // The field and its caption share the name area, caption first.
    const auto captionWidth = juce::jlimit (0, juce::jmax (0, nameWidth), labelWidth);
    nameLabel.setBounds (10, 10, captionWidth, height);
    nameEditor.setBounds (10 + captionWidth, 10, juce::jmax (0, nameWidth - captionWidth), height);
    removeButton->setBounds (nameWidth + 10, 10, juce::jmax (0, juce::jmax (0, w - 20) - nameWidth), height);
}
