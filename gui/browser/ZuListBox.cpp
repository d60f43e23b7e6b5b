/*
 * Compares the selected rows before and after the base list handles a key, and informs the model
 * only when they differ and it is a ZuListBoxModel.
 */
#include "gui/browser/ZuListBox.h"

#include "gui/browser/ZuListBoxModel.h"

ZuListBox::ZuListBox (const juce::String& name, juce::ListBoxModel* listModel) : juce::ListBox (name, listModel) {}

bool ZuListBox::keyPressed (const juce::KeyPress& key)
{
    const auto before = getSelectedRows();
    const bool used = juce::ListBox::keyPressed (key);

    if (getSelectedRows() != before)
        if (auto* listModel = dynamic_cast<ZuListBoxModel*> (getModel()))
            listModel->selectionChangedByKey (*this);

    return used;
}
