#include "gui/browser/ZuListBox.h"

#include "gui/browser/ZuListBoxModel.h"

ZuListBox::ZuListBox (const juce::String& name, juce::ListBoxModel* model) : juce::ListBox (name, model) {}

bool ZuListBox::keyPressed (const juce::KeyPress& key)
{
    const auto before = getSelectedRows();
    const bool used = juce::ListBox::keyPressed (key);

    if (getSelectedRows() != before)
        if (auto* model = dynamic_cast<ZuListBoxModel*> (getModel()))
            model->selectionChangedByKey (*this);

    return used;
}
