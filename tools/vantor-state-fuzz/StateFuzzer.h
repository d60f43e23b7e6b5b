// Damaged and hostile state chunks for the restore path, and the checks that every restore
// must pass: no crash, nothing non-finite or out of range left in the state, and a chunk that
// cannot be read leaves the previous state as it was. Used by the vantor-state-fuzz tool and by
// a short pass in the unit tests.
#pragma once

#include "plugin/PluginProcessor.h"
#include "model/ZuXmlGuard.h"

#include <cmath>

class StateFuzzer
{
public:
    /** `seedDocument` is a valid state document that most inputs are derived from. */
    StateFuzzer (const juce::XmlElement& seedDocument, juce::int64 seed)
        : document (seedDocument), random (seed)
    {
        juce::AudioProcessor::copyXmlToBinary (document, validChunk);
    }

    /** The next input: damaged bytes, random bytes or a readable document with damaged content. */
    juce::MemoryBlock nextChunk()
    {
        switch (random.nextInt (8))
        {
            case 0:  return truncated();
            case 1:  return randomBytes();
            case 2:  return flippedBytes();
            case 3:  return packed (*withWrongValues (4 + random.nextInt (60)));
            case 4:  return packed (*withWrongStructure());
            case 5:  return packed (*withWrongTables());
            case 6:  return packed (*withVersion());
            default: return packed (*withWrongValues (600));
        }
    }

    /** Puts the processor into a random start-up and lock situation, so that every path of the
        restore is reached. */
    void shuffleLocks (VantorAudioProcessor& p)
    {
        p.startupPhase = random.nextBool();
        p.midiFxTree.setProperty ("midifx_lock", random.nextInt (2), nullptr);
        p.fxRackTree.setProperty ("audiofx_lock", random.nextInt (2), nullptr);
        p.uiStateTree.setProperty ("bottompanel_lock", random.nextInt (2), nullptr);
    }

    /** Restores the chunk and checks what it left behind; returns an empty text when all is well.
        With `render`, one block is rendered afterwards and must be finite. */
    static juce::String restoreAndCheck (VantorAudioProcessor& p, const juce::MemoryBlock& chunk, bool render)
    {
        // Text that is not well-formed UTF-8 or nests too deep is never parsed here (the
        // framework's reader would run past its end or out of stack); the processor must refuse
        // it unread like any other unreadable chunk.
        const bool readable = vantor::xmlFromOutsideChunk (chunk.getData(), (int) chunk.getSize()) != nullptr;

        juce::MemoryBlock before;
        if (! readable)
            p.getStateInformation (before);

        p.setStateInformation (chunk.getData(), (int) chunk.getSize());

        if (! readable)
        {
            juce::MemoryBlock after;
            p.getStateInformation (after);
            if (after != before)
                return "an unreadable chunk changed the state";
        }

        if (auto problem = checkState (p); problem.isNotEmpty())
            return problem;

        if (render)
        {
            juce::AudioBuffer<float> audio (2, 256);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 90), 10);
            p.resetPending = true;
            for (int b = 0; b < 4; ++b)
            {
                p.processBlock (audio, midi);
                midi.clear();
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < audio.getNumSamples(); ++i)
                        if (! std::isfinite (audio.getSample (ch, i)))
                            return "non-finite audio after the restore";
            }
        }
        return {};
    }

    /** Everything the restore writes into the models is finite and within its range. */
    static juce::String checkState (VantorAudioProcessor& p)
    {
        for (int i = 0; i < Vantor_ParamProfile::numParams; ++i)
        {
            float v = std::numeric_limits<float>::quiet_NaN();
            p.getValueFromValueTree (v, i);
            if (! std::isfinite (v) || v < p.profile.getMinVal (i) || v > p.profile.getMaxVal (i))
                return "parameter " + p.paramIds[i] + " holds " + juce::String (v);
        }

        for (const auto& point : p.synthGlobalData.vecPathPoints)
            for (float c : point)
                if (! std::isfinite (c) || c < 0.0f || c > 1.0f)
                    return "a path point holds " + juce::String (c);

        std::array<double, OscData::waveLength> wave {};
        for (int k = 0; k < OscData::numUserWaves; ++k)
        {
            p.oscData.getWavetableData (wave, k);
            for (double s : wave)
                if (! std::isfinite (s))
                    return "user wavetable " + juce::String (k + 1) + " holds " + juce::String (s);
        }

        for (int n = 0; n < 3; ++n)
        {
            juce::MemoryBlock bytes;
            bytes.fromBase64Encoding (p.stepSeqData.getMpEnvTabelStateAsString (n));
            const auto* values = static_cast<const float*> (bytes.getData());
            for (size_t i = 0; i < bytes.getSize() / sizeof (float); ++i)
                if (! std::isfinite (values[i]))
                    return "step table " + juce::String (n + 1) + " holds " + juce::String (values[i]);
        }
        return {};
    }

private:
    static juce::MemoryBlock packed (const juce::XmlElement& xml)
    {
        juce::MemoryBlock chunk;
        juce::AudioProcessor::copyXmlToBinary (xml, chunk);
        return chunk;
    }

    juce::MemoryBlock truncated()
    {
        const auto size = (size_t) random.nextInt ((int) validChunk.getSize());
        return { validChunk.getData(), size };
    }

    juce::MemoryBlock randomBytes()
    {
        juce::MemoryBlock bytes ((size_t) random.nextInt (4096));
        random.fillBitsRandomly (bytes.getData(), bytes.getSize());
        // Now and then with the chunk's own header, so that the size check is passed.
        if (bytes.getSize() >= 8 && random.nextBool())
            bytes.copyFrom (validChunk.getData(), 0, 4);
        return bytes;
    }

    juce::MemoryBlock flippedBytes()
    {
        auto bytes = validChunk;
        auto* data = static_cast<juce::uint8*> (bytes.getData());
        for (int n = 1 + random.nextInt (40); --n >= 0;)
            data[random.nextInt ((int) bytes.getSize())] = (juce::uint8) random.nextInt (256);
        return bytes;
    }

    juce::String wrongValue()
    {
        static const char* const values[] = {
            "nan", "NaN", "inf", "-inf", "1e308", "-1e308", "1e39", "-1e39", "1e-320", "", " ", "abc",
            "0x7fffffff", "99999999999999999999", "-2147483649", "1.5.7", "true", "\"", "<>", "\xc3\xa9",
            "16384.", "4096.", "4096.AAAA", "16384.zzzz", "-0", "0.5e", "2147483648",
        };
        if (random.nextInt (5) == 0)
        {
            juce::String s;
            for (int n = random.nextInt (30); --n >= 0;)
                s << (juce::juce_wchar) (32 + random.nextInt (95));
            return s;
        }
        return values[random.nextInt ((int) (sizeof (values) / sizeof (values[0])))];
    }

    /** Some element of the document: the root or one of its descendants. */
    juce::XmlElement* someElement (juce::XmlElement& root)
    {
        juce::XmlElement* e = &root;
        while (e->getNumChildElements() > 0 && random.nextInt (3) > 0)
            e = e->getChildElement (random.nextInt (e->getNumChildElements()));
        return e;
    }

    std::unique_ptr<juce::XmlElement> withWrongValues (int count)
    {
        auto doc = std::make_unique<juce::XmlElement> (document);
        for (int n = 0; n < count; ++n)
        {
            auto* e = someElement (*doc);
            if (e->getNumAttributes() == 0)
                continue;
            const auto name = e->getAttributeName (random.nextInt (e->getNumAttributes()));
            if (random.nextInt (6) == 0)
                e->removeAttribute (name);
            else
                e->setAttribute (name, wrongValue());
        }
        return doc;
    }

    std::unique_ptr<juce::XmlElement> withWrongStructure()
    {
        auto doc = std::make_unique<juce::XmlElement> (document);
        switch (random.nextInt (6))
        {
            case 0: doc->setTagName ("VANTOR2"); break;
            case 1: doc->deleteAllChildElements(); break;
            case 2:
                for (int n = 1 + random.nextInt (5); --n >= 0;)
                    if (auto* e = someElement (*doc); e != doc.get())
                        e->setTagName ("x" + juce::String (random.nextInt (100)));
                break;
            case 3:
            {
                // Children swapped between trees, or in the wrong places.
                auto* a = someElement (*doc);
                a->addChildElement (new juce::XmlElement (*doc->getChildElement (random.nextInt (doc->getNumChildElements()))));
                a->addTextElement ("text where a tree belongs");
                break;
            }
            case 4:
            {
                auto* e = doc->getChildElement (random.nextInt (doc->getNumChildElements()));
                for (int depth = 0; depth < 200; ++depth)
                    e = e->createNewChildElement ("deep");
                break;
            }
            default:
                doc->removeAllAttributes();
                break;
        }
        return doc;
    }

    std::unique_ptr<juce::XmlElement> withWrongTables()
    {
        auto doc = std::make_unique<juce::XmlElement> (document);

        // A well-formed table full of special values, or a badly formed one.
        juce::MemoryBlock bytes ((size_t) (random.nextBool() ? 16384 : 4096));
        auto* d = static_cast<double*> (bytes.getData());
        const double specials[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                    -std::numeric_limits<double>::infinity(), 1.0e308, -1.0e308, 1.0e-310, 0.0 };
        for (size_t i = 0; i < bytes.getSize() / sizeof (double); ++i)
            d[i] = random.nextInt (4) == 0 ? specials[random.nextInt (7)] : random.nextDouble() * 2.0 - 1.0;
        if (bytes.getSize() == 4096 && random.nextBool())
        {
            auto* f = static_cast<float*> (bytes.getData());
            f[random.nextInt (1024)] = std::numeric_limits<float>::quiet_NaN();
        }

        static const char* const tables[] = { "wtable1", "wtable2", "wtable3", "wtable4", "mpetblstr1", "mpetblstr2", "mpetblstr3" };
        auto text = bytes.toBase64Encoding();
        if (random.nextInt (3) == 0)
            text = text.substring (0, random.nextInt (text.length()));
        doc->setAttribute (tables[random.nextInt (7)], text);

        if (auto* velo = doc->getChildByName ("velocurve"))
            velo->setAttribute ("tablestr", text);
        return doc;
    }

    std::unique_ptr<juce::XmlElement> withVersion()
    {
        auto doc = withWrongValues (random.nextInt (10));
        static const char* const versions[] = { "0", "1.0", "1.04", "1.05", "1.4", "2.0", "nan", "-1", "" };
        doc->setAttribute ("pluginVersion", versions[random.nextInt (9)]);
        return doc;
    }

    juce::XmlElement document;
    juce::MemoryBlock validChunk;
    juce::Random random;
};
