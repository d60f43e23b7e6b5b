/*
 * Gives a JUCE list box its row count from one of two vectors, chosen by the kind fixed at
 * construction.
 */
#include "gui/ZuListBoxModel.h"

ZuListBoxModel::ZuListBoxModel (int listKind) : kind (listKind) {}

int ZuListBoxModel::getNumRows()
{
    return (int) (kind == presetList ? presetRows.size() : itemTexts.size());
}

void ZuListBoxModel::paintListBoxItem (int, juce::Graphics&, int, int, bool) {}

juce::var ZuListBoxModel::getDragSourceDescription (const juce::SparseSet<int>&)
{
    return juce::String();
}
