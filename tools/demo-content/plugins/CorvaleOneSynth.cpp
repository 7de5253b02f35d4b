// Corvale One as a real plugin: a small polyphonic synthesiser. Six voices of a band-limited
// saw and a sine an octave below, each with its own envelope, through a gentle low-pass filter.

#include "WindowlessProcessor.h"

namespace
{
// Holds no data: it accepts every note and channel, and its type is what
// CorvaleVoice::canPlaySound() looks for.
struct CorvaleSound final : public juce::SynthesiserSound
{
    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }
};

class CorvaleVoice final : public juce::SynthesiserVoice
{
public:
    bool canPlaySound (juce::SynthesiserSound* sound) override { return dynamic_cast<CorvaleSound*> (sound) != nullptr; }

    void startNote (int note, float velocity, juce::SynthesiserSound*, int) override
    {
        // The part of a cycle that passes per sample: 440 Hz at 44100 Hz gives about 0.00998.
        step = juce::MidiMessage::getMidiNoteInHertz (note) / getSampleRate();
        phase = 0.0;
        level = 0.2f * velocity;
        envelope.setSampleRate (getSampleRate());
        envelope.setParameters ({ 0.005f, 0.2f, 0.7f, 0.3f });
        envelope.noteOn();
    }

    // With a tail the voice stays active through its release and renderNextBlock() frees it later.
    // Without one it must be freed here, or the synthesiser would go on treating it as busy.
    void stopNote (float, bool allowTailOff) override
    {
        if (allowTailOff)
        {
            envelope.noteOff();
            return;
        }
        envelope.reset();
        clearCurrentNote();
    }

    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}

    // Adds to the buffer instead of overwriting it, since the voices share it, and touches only
    // the count samples from start.
    void renderNextBlock (juce::AudioBuffer<float>& output, int start, int count) override
    {
        if (! isVoiceActive())
            return;

        for (int i = start; i < start + count; ++i)
        {
            // A saw with its jump softened (polyBLEP), and a sine an octave below.
            auto saw = 2.0 * phase - 1.0;
            if (phase < step)
                saw -= (phase / step) * (phase / step) - 2.0 * (phase / step) + 1.0;
            else if (phase > 1.0 - step)
                saw += ((phase - 1.0) / step) * ((phase - 1.0) / step) + 2.0 * ((phase - 1.0) / step) + 1.0;
            const auto sub = std::sin (juce::MathConstants<double>::pi * phase);
            // The envelope advances once per sample, outside the channel loop; asked once per
            // channel it would run twice as fast in stereo.
            const auto sample = (float) (0.6 * saw + 0.4 * sub) * level * envelope.getNextSample();

            for (int channel = 0; channel < output.getNumChannels(); ++channel)
                output.addSample (channel, i, sample);

            phase += step;
            // Subtracting 1 keeps the fraction that ran past the cycle's end, so 1.004 goes on as
            // 0.004 and the pitch holds.
            if (phase >= 1.0)
                phase -= 1.0;
        }

        // The release has run out, so the voice is given back for another note.
        if (! envelope.isActive())
            clearCurrentNote();
    }

private:
    double phase = 0.0, step = 0.0;
    float level = 0.0f;
    juce::ADSR envelope;
};

class CorvaleOne final : public WindowlessProcessor
{
public:
    CorvaleOne() : WindowlessProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
        // The synthesiser owns its voices and sound. With six notes sounding, a seventh takes over
        // one of their voices, as JUCE steals notes by default.
        for (int i = 0; i < 6; ++i)
            synth.addVoice (new CorvaleVoice());
        synth.addSound (new CorvaleSound());
        // The processor owns the parameter and cutoff only points to it. The skew of 0.3 gives low
        // frequencies more of the range: the halfway setting is about 1768 Hz, not 8100.
        addParameter (cutoff = new juce::AudioParameterFloat ({ "cutoff", 1 }, "Cutoff",
                                                              juce::NormalisableRange<float> (200.0f, 16000.0f, 0.0f, 0.3f), 4000.0f));
    }

    // Voices take their sample rate from synth, the filter takes it from rate, so both are set
    // here. Zeroing filtered drops what earlier playback left behind.
    void prepareToPlay (double sampleRate, int) override
    {
        synth.setCurrentPlaybackSampleRate (sampleRate);
        rate = sampleRate;
        std::fill (std::begin (filtered), std::end (filtered), 0.0f);
    }

    void releaseResources() override {}

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        // Cleared first, because the voices add to whatever the buffer holds.
        buffer.clear();
        synth.renderNextBlock (buffer, midi, 0, buffer.getNumSamples());

        // One pole per channel: each sample moves part of the way towards the input.
        const auto share = (float) (1.0 - std::exp (-juce::MathConstants<double>::twoPi * cutoff->get() / rate));
        // A cutoff of 4000 Hz at 44100 Hz gives a share of about 0.43. filtered carries over
        // between blocks, so the filter has no jump at their edges; its two elements are why the
        // channels are limited to two.
        for (int channel = 0; channel < juce::jmin (2, buffer.getNumChannels()); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                filtered[channel] += share * (buffer.getSample (channel, i) - filtered[channel]);
                buffer.setSample (channel, i, filtered[channel]);
            }
    }

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override
    {
        return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
    }

    bool acceptsMidi() const override { return true; }
    // The same 0.3 seconds as the release set in startNote(); the two belong together.
    double getTailLengthSeconds() const override { return 0.3; }
    void getStateInformation (juce::MemoryBlock& data) override { juce::MemoryOutputStream (data, false).writeFloat (cutoff->get()); }
    // Reads back the one 4-byte float that getStateInformation() writes; shorter data leaves the
    // cutoff as it is.
    void setStateInformation (const void* data, int size) override
    {
        if (size >= 4)
            *cutoff = juce::MemoryInputStream (data, (size_t) size, false).readFloat();
    }

private:
    juce::Synthesiser synth;
    juce::AudioParameterFloat* cutoff = nullptr;
    double rate = 44100.0;
    float filtered[2] {};
};
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new CorvaleOne();
}
