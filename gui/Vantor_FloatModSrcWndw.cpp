#include "gui/Vantor_FloatModSrcWndw.h"

Vantor_FloatModSrcWndw::Vantor_FloatModSrcWndw (juce::AudioProcessorValueTreeState&, LfoData&, StepSeqData&, SahData&, juce::ValueTree, Vantor_ModSrcPanel&) {}
Vantor_FloatModSrcWndw::~Vantor_FloatModSrcWndw() = default;

void Vantor_FloatModSrcWndw::setUnitIndex (int) {}
