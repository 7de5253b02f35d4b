// Vey Delay as a real plugin: a short stereo echo. Each channel keeps a second of its past
// input; the echo's time, feedback and mix are parameters a host can automate.

#include "WindowlessProcessor.h"

#include <vector>

namespace
{
// Each channel has a circular buffer in lines, and both share one write position, so left and
// right stay in step.
class VeyDelay final : public WindowlessProcessor
{
public:
    VeyDelay()
        : WindowlessProcessor (BusesProperties()
                              .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                              .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
        addParameter (time = new juce::AudioParameterFloat ({ "time", 1 }, "Time", 0.02f, 1.0f, 0.25f));
        addParameter (feedback = new juce::AudioParameterFloat ({ "feedback", 1 }, "Feedback", 0.0f, 0.9f, 0.35f));
        addParameter (mix = new juce::AudioParameterFloat ({ "mix", 1 }, "Mix", 0.0f, 1.0f, 0.3f));
    }

    void prepareToPlay (double sampleRate, int) override
    {
        rate = sampleRate;
        // One sample more than a second, so the longest delay still fits: at 48000 Hz the line has
        // 48001 samples and the delay may be 48000. Refilling with zeros also silences old echoes.
        for (auto& line : lines)
            line.assign ((size_t) sampleRate + 1, 0.0f);
        position = 0;
    }

    void releaseResources() override {}

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        const auto length = lines[0].size();
        // The lines are empty until prepareToPlay() has run; going on would take a remainder by
        // zero below.
        if (length == 0)
            return;

        // Between 1 and length - 1, the read index can't coincide with the write index. At 48000
        // Hz, 0.25 seconds is 12000 samples.
        const auto delay = juce::jlimit ((size_t) 1, length - 1, (size_t) (time->get() * rate));
        const auto wet = mix->get(), back = feedback->get();
        auto at = position;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // length is added before the subtraction because the indices are unsigned: at 100 with
            // a delay of 12000 and a length of 48001, this reads index 36101.
            const auto from = (at + length - delay) % length;
            for (int channel = 0; channel < juce::jmin (2, buffer.getNumChannels()); ++channel)
            {
                auto& line = lines[(size_t) channel];
                const auto dry = buffer.getSample (channel, i);
                const auto echo = line[from];
                // The echo goes back into the line with the input, so it repeats; feedback ends at
                // 0.9, which makes each repeat quieter than the last.
                line[at] = dry + echo * back;
                buffer.setSample (channel, i, dry * (1.0f - wet) + echo * wet);
            }
            // Moves on only after both channels have used this index.
            at = (at + 1) % length;
        }
        position = at;
    }

    // Input and output must match because processBlock() works in place on the same channels.
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override
    {
        return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo()
            && layouts.getMainInputChannelSet() == layouts.getMainOutputChannelSet();
    }

    bool acceptsMidi() const override { return false; }
    double getTailLengthSeconds() const override { return 2.0; }

    // Three floats in a fixed order, without names or a version; setStateInformation() relies on
    // the same order.
    void getStateInformation (juce::MemoryBlock& data) override
    {
        juce::MemoryOutputStream out (data, false);
        for (auto* parameter : { time, feedback, mix })
            out.writeFloat (parameter->get());
    }

    void setStateInformation (const void* data, int size) override
    {
        juce::MemoryInputStream in (data, (size_t) size, false);
        // Data that ends early sets the leading parameters and leaves the rest unchanged.
        for (auto* parameter : { time, feedback, mix })
            if (in.getNumBytesRemaining() >= 4)
                *parameter = in.readFloat();
    }

private:
    juce::AudioParameterFloat* time = nullptr;
    juce::AudioParameterFloat* feedback = nullptr;
    juce::AudioParameterFloat* mix = nullptr;
    double rate = 44100.0;
    std::vector<float> lines[2];
    size_t position = 0;
};
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VeyDelay();
}
