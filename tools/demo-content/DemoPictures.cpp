/*
 * Draws a made-up product window on a coloured backdrop, without any image files. drawDemoPicture
 * sets up the image, a seeded random generator and a Painter that carries both, then paints from
 * back to front: backdrop, window frame, and the scene inside the area the frame leaves free.
 * Scenes are put together from the Painter's controls, which take their knob positions, levels and
 * notes from the one shared generator. Adding, removing or reordering a random draw therefore
 * changes whatever is drawn after it for the same seed. Lengths are multiples of the Painter's
 * unit or fractions of the area passed in, so the same code serves all picture shapes.
 */
#include "DemoPictures.h"

#include <cmath>

namespace
{
// The palette is fully opaque (the top byte is alpha); translucent uses go through withAlpha where
// they are drawn.
const juce::Colour nightInk (0xFF0B0A12);
const juce::Colour panel (0xFF17151F);
const juce::Colour panelRaised (0xFF221F2D);
const juce::Colour lilacGrey (0xFFB4B0C4);
const juce::Colour dusk (0xFF8F8AA3);
const juce::Colour white (0xFFFFFFFF);

using Rect = juce::Rectangle<float>;

/** Sizes scale with the picture so every shape looks alike: one unit is 1% of the short side. */
struct Painter
{
    // Both references are borrowed: the Graphics and the Random must outlive the painter.
    juce::Graphics& g;
    juce::Colour colour;
    juce::Random& random;
    float unit;

    juce::Font font (float heightInUnits, bool isBold = false) const
    {
        // Heights are in units, so text scales with the picture: 2.4 units on a picture whose
        // short side is 720 pixels is 2.4 * 7.2 = 17.28 pixels.
        return juce::Font (juce::FontOptions (heightInUnits * unit, isBold ? juce::Font::bold : juce::Font::plain));
    }

    // Text that doesn't fit is cut with an ellipsis. The call leaves its own colour and font set
    // on g, so callers must set theirs again before drawing on.
    void label (const juce::String& text, Rect area, juce::Justification justification = juce::Justification::centred,
                float heightInUnits = 2.4f, juce::Colour textColour = lilacGrey)
    {
        g.setColour (textColour);
        g.setFont (font (heightInUnits));
        g.drawText (text, area, justification, true);
    }

    void knob (juce::Point<float> centre, float radius, const juce::String& name)
    {
        // JUCE measures arc angles clockwise from twelve o'clock. With the quarter turn added
        // below, the track runs from -135 to +135 degrees, leaving the gap at the bottom; a value
        // of 0.5 would point straight up.
        constexpr float start = juce::MathConstants<float>::pi * 1.25f;
        constexpr float sweep = juce::MathConstants<float>::pi * 1.5f;
        // Between 0.15 and 0.9, so a knob never sits at either end of its track.
        const auto value = 0.15f + random.nextFloat() * 0.75f;
        const auto angle = -start + sweep * value;

        juce::Path track, filled;
        // The full track is drawn first, faint, and the filled part over it from the same start up
        // to the value.
        track.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, -start + juce::MathConstants<float>::pi * 0.5f,
                             -start + juce::MathConstants<float>::pi * 0.5f + sweep, true);
        filled.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, -start + juce::MathConstants<float>::pi * 0.5f,
                              angle + juce::MathConstants<float>::pi * 0.5f, true);
        const juce::PathStrokeType stroke (radius * 0.16f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        g.setColour (white.withAlpha (0.1f));
        g.strokePath (track, stroke);
        g.setColour (colour.brighter (0.2f));
        g.strokePath (filled, stroke);

        // The body's diameter is 1.4 radii, so it ends at 0.7 of the radius and leaves a ring of
        // space inside the track.
        const auto body = Rect (radius * 1.4f, radius * 1.4f).withCentre (centre);
        g.setGradientFill (juce::ColourGradient (panelRaised.brighter (0.35f), body.getTopLeft(), panelRaised.darker (0.3f),
                                                 body.getBottomRight(), false));
        g.fillEllipse (body);
        g.setColour (white.withAlpha (0.9f));
        // The pointer uses the same angle as the end of the filled arc, and
        // getPointOnCircumference counts from twelve o'clock too, so the two line up.
        const auto tip = centre.getPointOnCircumference (radius * 0.62f, angle + juce::MathConstants<float>::pi * 0.5f);
        const auto base = centre.getPointOnCircumference (radius * 0.2f, angle + juce::MathConstants<float>::pi * 0.5f);
        g.drawLine ({ base, tip }, radius * 0.1f);

        label (name, Rect (radius * 3.2f, unit * 3.2f).withCentre ({ centre.x, centre.y + radius * 1.45f }));
    }

    // Shows as many knobs as fit and drops names from the end of the list, so the order of names
    // decides what a narrow picture loses. Pass at least two names, since the count is limited to
    // a range that starts at 2.
    void knobRow (Rect area, const juce::StringArray& names)
    {
        const auto radius = juce::jmin (area.getHeight() * 0.3f, unit * 6.0f);
        // A knob needs 3.4 radii. With a radius of 6 units that is 20.4 units, so an area 82 units
        // wide gets four knobs. The labels are 3.2 radii wide and so stay within their slots,
        // unless the minimum of two knobs forces them closer.
        const auto count = juce::jlimit (2, names.size(), (int) (area.getWidth() / (radius * 3.4f)));
        const auto step = area.getWidth() / (float) count;
        // Knobs sit in the middle of their slots, raised by 0.3 radii to make room for the label
        // below.
        for (int index = 0; index < count; ++index)
            knob ({ area.getX() + step * ((float) index + 0.5f), area.getCentreY() - radius * 0.3f }, radius, names[index]);
    }

    void screen (Rect area)
    {
        g.setColour (nightInk);
        g.fillRoundedRectangle (area, unit * 1.2f);
        g.setColour (white.withAlpha (0.05f));
        // Starts at 1 and stops before 8: seven lines each way cut the screen into eight parts,
        // with none drawn on its edges.
        for (int line = 1; line < 8; ++line)
        {
            const auto x = area.getX() + area.getWidth() * (float) line / 8.0f;
            const auto y = area.getY() + area.getHeight() * (float) line / 8.0f;
            g.drawVerticalLine ((int) x, area.getY(), area.getBottom());
            g.drawHorizontalLine ((int) y, area.getX(), area.getRight());
        }
    }

    void glowStroke (const juce::Path& path, float thickness)
    {
        // The wide, faint stroke must come first; the thin bright one on top then looks like a
        // glowing line.
        g.setColour (colour.withAlpha (0.25f));
        g.strokePath (path, juce::PathStrokeType (thickness * 3.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (colour.brighter (0.5f));
        g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    void scope (Rect area)
    {
        screen (area);
        const auto inner = area.reduced (unit * 2.0f);
        // Two to five harmonics.
        const auto harmonics = 2 + random.nextInt (4);
        juce::Path wave;
        for (int step = 0; step <= 240; ++step)
        {
            const auto phase = (float) step / 240.0f * juce::MathConstants<float>::twoPi * 3.0f;
            float value = 0.0f;
            // Adding sines at 1/n strength leans the wave towards a sawtooth. Five harmonics peak
            // near 1.58, which the factor 0.3 below turns into about 0.47 of the height, just
            // inside the half that lies on either side of the centre line.
            for (int harmonic = 1; harmonic <= harmonics; ++harmonic)
                value += std::sin (phase * (float) harmonic) / (float) harmonic;
            const juce::Point<float> point (inner.getX() + inner.getWidth() * (float) step / 240.0f,
                                            inner.getCentreY() - value * inner.getHeight() * 0.3f);
            // The first point must open the sub-path; lineTo on an empty path would start from the
            // origin.
            step == 0 ? wave.startNewSubPath (point) : wave.lineTo (point);
        }
        glowStroke (wave, unit * 0.45f);
    }

    void keyboard (Rect area)
    {
        // White keys are about 3.2 units wide: an area 100 units wide gets 31. Below 14 or above
        // 52 keys the limit wins and the keys become narrower or wider instead.
        const int whiteKeys = juce::jlimit (14, 52, (int) (area.getWidth() / (unit * 3.2f)));
        const auto keyWidth = area.getWidth() / (float) whiteKeys;
        for (int key = 0; key < whiteKeys; ++key)
        {
            const auto keyArea = Rect (area.getX() + keyWidth * (float) key, area.getY(), keyWidth, area.getHeight()).reduced (unit * 0.1f, 0.0f);
            // About one key in nine is lit as if held down.
            g.setColour (random.nextInt (9) == 0 ? colour.brighter (0.6f) : juce::Colour (0xFFF2F1F6));
            g.fillRoundedRectangle (keyArea, unit * 0.4f);
        }
        // A second pass, because black keys overlap the white keys on both sides and must be
        // painted over them. It stops one key early so that no black key sticks out past the right
        // end.
        for (int key = 0; key < whiteKeys - 1; ++key)
        {
            // The keyboard starts on C, so positions 2 and 6 in a group of seven are E and B,
            // which have no black key after them.
            if (const auto inOctave = key % 7; inOctave == 2 || inOctave == 6)
                continue;
            // Starting at 0.68 with a width of 0.64 puts the black key's centre at 1.0, exactly on
            // the border between two white keys.
            const auto keyArea = Rect (area.getX() + keyWidth * ((float) key + 0.68f), area.getY(), keyWidth * 0.64f, area.getHeight() * 0.6f);
            g.setColour (random.nextInt (10) == 0 ? colour : juce::Colour (0xFF1B1A22));
            g.fillRoundedRectangle (keyArea, unit * 0.3f);
        }
    }

    void fader (Rect area)
    {
        const auto slot = area.withSizeKeepingCentre (unit * 0.8f, area.getHeight());
        g.setColour (nightInk);
        g.fillRoundedRectangle (slot, unit * 0.4f);
        // Between 0.2 and 0.9 of the slot, measured from the bottom.
        const auto value = 0.2f + random.nextFloat() * 0.7f;
        const auto capY = slot.getBottom() - slot.getHeight() * value;
        g.setColour (colour.withAlpha (0.75f));
        // The fill reaches from the cap's centre down to the bottom; the cap is painted last to
        // cover the fill's upper end.
        g.fillRoundedRectangle (slot.withTop (capY), unit * 0.4f);
        g.setColour (juce::Colour (0xFFDAD7E3));
        g.fillRoundedRectangle (Rect (unit * 4.0f, unit * 2.0f).withCentre ({ slot.getCentreX(), capY }), unit * 0.5f);
    }

    void stepGrid (Rect area, int rows, int columns)
    {
        // The smaller of the two sizes keeps the cells square, and the grid is then centred in the
        // space left over.
        const auto cell = juce::jmin (area.getWidth() / (float) columns, area.getHeight() / (float) rows);
        const auto grid = Rect (cell * (float) columns, cell * (float) rows).withCentre (area.getCentre());
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
            {
                const auto box = Rect (grid.getX() + cell * (float) column, grid.getY() + cell * (float) row, cell, cell).reduced (cell * 0.12f);
                // The top row has every fourth step on, plus about one in three of the others;
                // other rows have about one in five. The random test stands first so that it runs
                // for each cell; behind the fixed test it would be skipped for some, shifting all
                // later random numbers.
                const auto isOn = random.nextInt (row == 0 ? 3 : 5) == 0 || (row == 0 && column % 4 == 0);
                // The shade changes every four columns, which marks the beats.
                const auto offColour = (column / 4) % 2 == 0 ? panelRaised : panelRaised.brighter (0.12f);
                g.setColour (isOn ? colour.brighter (0.2f) : offColour);
                g.fillRoundedRectangle (box, cell * 0.15f);
            }
    }

    void pads (Rect area)
    {
        static const char* names[] = { "KICK", "SNARE", "CLAP", "RIM", "HAT", "OPEN", "TOM L", "TOM H",
                                       "CRASH", "RIDE", "COWBELL", "SHAKER", "CONGA", "CLAVE", "PERC", "FX" };
        const auto side = juce::jmin (area.getWidth(), area.getHeight());
        const auto grid = Rect (side, side).withCentre (area.getCentre());
        const auto cell = side / 4.0f;
        // Sixteen pads in four rows of four, one for each entry in names, so the loop and the list
        // must keep the same length.
        for (int index = 0; index < 16; ++index)
        {
            const auto box = Rect (grid.getX() + cell * (float) (index % 4), grid.getY() + cell * (float) (index / 4), cell, cell).reduced (cell * 0.07f);
            const auto isHit = random.nextInt (5) == 0;
            g.setColour (isHit ? colour : panelRaised.brighter (0.1f));
            g.fillRoundedRectangle (box, cell * 0.1f);
            // The name goes in the lowest 30% of the pad, in white on a lit pad and dimmer on the
            // others.
            label (names[index], box.withTrimmedTop (box.getHeight() * 0.7f), juce::Justification::centred, 2.0f,
                   isHit ? white : dusk);
        }
    }

    void decay (Rect area)
    {
        screen (area);
        const auto inner = area.reduced (unit * 2.0f);
        const auto length = 0.3f + random.nextFloat() * 0.5f;
        juce::Path tail;
        tail.startNewSubPath (inner.getBottomLeft());
        for (int step = 0; step <= 200; ++step)
        {
            const auto t = (float) step / 200.0f;
            // An exponential fall, with a ramp over the first 6% so the sound seems to swell in
            // rather than start at full height. With a length of 0.5 the level at the right edge
            // is exp(-5), under 1%.
            const auto level = std::exp (-t / length * 2.5f) * (t < 0.06f ? t / 0.06f : 1.0f);
            tail.lineTo (inner.getX() + inner.getWidth() * t, inner.getBottom() - inner.getHeight() * 0.9f * level);
        }
        // Ending at the bottom right and closing the path turns the curve into an area that can be
        // filled.
        tail.lineTo (inner.getBottomRight());
        tail.closeSubPath();
        g.setGradientFill (juce::ColourGradient (colour.withAlpha (0.7f), inner.getTopLeft(), colour.withAlpha (0.05f),
                                                 inner.getBottomLeft(), false));
        g.fillPath (tail);

        g.setColour (white.withAlpha (0.8f));
        for (int reflection = 0; reflection < 14; ++reflection)
        {
            // The early reflections stand between 6% and 31% of the width, so they begin where the
            // ramp has ended, and later ones tend to be shorter.
            const auto t = 0.06f + random.nextFloat() * 0.25f;
            const auto level = (0.3f + random.nextFloat() * 0.6f) * std::exp (-t * 3.0f);
            const auto x = inner.getX() + inner.getWidth() * t;
            g.drawLine (x, inner.getBottom(), x, inner.getBottom() - inner.getHeight() * level, unit * 0.35f);
        }
        // The time shown grows with the curve's length, so a longer tail reads as a longer decay:
        // 0.3 gives 2.6 s and 0.5 gives 3.8 s.
        label ("DECAY " + juce::String (0.8f + length * 6.0f, 1) + " s", inner.withHeight (unit * 4.0f),
               juce::Justification::topRight, 2.6f, white.withAlpha (0.7f));
    }

    void meters (Rect area)
    {
        const auto width = area.getWidth() / 2.0f;
        for (int channel = 0; channel < 2; ++channel)
        {
            const auto bar = Rect (area.getX() + width * (float) channel, area.getY(), width, area.getHeight()).reduced (width * 0.2f, 0.0f);
            g.setColour (nightInk);
            g.fillRoundedRectangle (bar, unit * 0.5f);
            const auto level = 0.55f + random.nextFloat() * 0.35f;
            const auto lit = bar.withTop (bar.getBottom() - bar.getHeight() * level);
            // The gradient spans the whole bar and not just the lit part, so a given height has
            // the same colour whatever the level, and a low meter doesn't reach the top colour.
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF12A184), bar.getBottomLeft(), juce::Colour (0xFFE8366F),
                                                     bar.getTopLeft(), false));
            g.fillRoundedRectangle (lit, unit * 0.5f);
        }
    }

    void transferCurve (Rect area)
    {
        screen (area);
        const auto inner = area.reduced (unit * 2.0f);
        const auto knee = 0.45f + random.nextFloat() * 0.25f;
        const auto ratio = 2.0f + random.nextFloat() * 6.0f;
        juce::Path curve;
        for (int step = 0; step <= 100; ++step)
        {
            const auto input = (float) step / 100.0f;
            // Below the knee the output equals the input; above it the slope is 1 / ratio. With a
            // knee of 0.5 and a ratio of 4, full input gives 0.5 + 0.5 / 4 = 0.625.
            const auto output = input < knee ? input : knee + (input - knee) / ratio;
            const juce::Point<float> point (inner.getX() + inner.getWidth() * input, inner.getBottom() - inner.getHeight() * output);
            step == 0 ? curve.startNewSubPath (point) : curve.lineTo (point);
        }
        g.setColour (white.withAlpha (0.15f));
        // The faint diagonal is the line of unchanged level, so the gap between it and the curve
        // shows the reduction.
        g.drawLine ({ inner.getBottomLeft(), inner.getTopRight() }, unit * 0.2f);
        glowStroke (curve, unit * 0.5f);
        label ("RATIO " + juce::String (ratio, 1) + ":1", inner.withHeight (unit * 4.0f), juce::Justification::topLeft,
               2.6f, white.withAlpha (0.7f));
    }

    void taps (Rect area)
    {
        screen (area);
        const auto inner = area.reduced (unit * 2.0f);
        const auto count = 6 + random.nextInt (6);
        // Dividing by one more than the number of taps leaves space free at the right edge.
        const auto spacing = inner.getWidth() / (float) (count + 1);
        const auto feedback = 0.6f + random.nextFloat() * 0.3f;
        auto level = 0.95f;
        for (int tap = 0; tap < count; ++tap)
        {
            const auto x = inner.getX() + spacing * ((float) tap + 0.5f);
            const auto bar = Rect (x, inner.getBottom() - inner.getHeight() * level, spacing * 0.3f, inner.getHeight() * level);
            // The opacity follows the level and stays below 1: the first tap has 0.35 + 0.95 * 0.6
            // = 0.92.
            g.setColour ((tap % 2 == 0 ? colour : colour.brighter (0.5f)).withAlpha (0.35f + level * 0.6f));
            g.fillRoundedRectangle (bar, unit * 0.4f);
            // Each echo is a fixed fraction of the one before: with a feedback of 0.8 the levels
            // run 0.95, 0.76, 0.608.
            level *= feedback;
        }
    }

    void chordsAndRoll (Rect area)
    {
        static const char* chords[] = { "Cm", "Ab", "Eb", "Bb", "Fm7", "G7", "Cm", "Dbmaj7" };
        // area is a copy, so cutting the strip from it changes nothing for the caller, and what
        // remains becomes the piano roll.
        auto chordStrip = area.removeFromTop (juce::jmin (unit * 9.0f, area.getHeight() * 0.2f));
        // The upper limit of 8 is the length of chords; raising it without adding names would read
        // past the array.
        const auto count = juce::jlimit (3, 8, (int) (chordStrip.getWidth() / (unit * 14.0f)));
        const auto width = chordStrip.getWidth() / (float) count;
        for (int index = 0; index < count; ++index)
        {
            const auto block = chordStrip.withX (chordStrip.getX() + width * (float) index).withWidth (width).reduced (unit * 0.5f);
            g.setColour (index == 1 ? colour : panelRaised.brighter (0.15f));
            g.fillRoundedRectangle (block, unit * 1.0f);
            label (chords[index], block, juce::Justification::centred, 3.6f, white);
        }

        area.removeFromTop (unit * 2.0f);
        screen (area);
        const auto rows = 24;
        const auto rowHeight = area.getHeight() / (float) rows;
        for (int row = 0; row < rows; row += 2)
        {
            g.setColour (white.withAlpha (0.025f));
            g.fillRect (area.withY (area.getY() + rowHeight * (float) row).withHeight (rowHeight));
        }
        // Row 0 is at the top, so a larger pitch value means a lower note.
        auto x = area.getX() + unit;
        auto pitch = rows / 3;
        // Stops with 4 units left, so the last note, cut one unit short of the edge, is still over
        // 3 units wide. A note is at least 3 units long, so x moves on and the loop ends.
        while (x < area.getRight() - unit * 4.0f)
        {
            const auto length = unit * (float) (3 + random.nextInt (10));
            // The melody moves at most three rows per note and is held to rows 1 to 15, which
            // keeps it above most of the chord notes.
            pitch = juce::jlimit (1, rows - 9, pitch + random.nextInt (7) - 3);
            const auto note = Rect (x, area.getY() + rowHeight * (float) pitch, juce::jmin (length, area.getRight() - x - unit), rowHeight).reduced (unit * 0.15f);
            g.setColour (colour.brighter (0.25f));
            g.fillRoundedRectangle (note, unit * 0.4f);
            x += length + unit * (float) random.nextInt (3);
        }

        // The chords under the melody, one block of three notes per chord.
        for (int index = 0; index < count; ++index)
        {
            // Uses the width of the chord strip's blocks, so the notes lie under the chord name
            // they belong to.
            const auto chordX = area.getX() + width * (float) index;
            // The root is in row 19, 20 or 21; with the intervals of 0, -2 and -4 the chord notes
            // fall in rows 15 to 21.
            const auto root = rows - 3 - random.nextInt (3);
            for (const auto interval : { 0, -2, -4 })
            {
                const auto note = Rect (chordX, area.getY() + rowHeight * (float) (root + interval), width, rowHeight).reduced (unit * 0.3f, unit * 0.15f);
                g.setColour (colour.withAlpha (0.45f));
                g.fillRoundedRectangle (note, unit * 0.4f);
            }
        }
    }

    void clipWave (Rect clip)
    {
        juce::Path wave;
        const auto middle = clip.getCentreY();
        // One-pixel bars, two pixels apart. The number of random draws thus depends on the clip's
        // width in pixels, and a clip less than a pixel wide draws nothing.
        for (int step = 0; step < (int) clip.getWidth(); step += 2)
        {
            // A bar reaches between 7% and 35% of the clip's height to either side of the middle.
            const auto height = clip.getHeight() * 0.35f * (0.2f + random.nextFloat() * 0.8f);
            wave.addRectangle (clip.getX() + (float) step, middle - height, 1.0f, height * 2.0f);
        }
        g.setColour (nightInk.withAlpha (0.45f));
        g.fillPath (wave);
    }

    void arrangement (Rect area)
    {
        static const char* tracks[] = { "Drums", "Bass", "Keys", "Pad", "Lead", "Vocals", "FX", "Strings", "Choir", "Perc" };
        static const juce::uint32 clipColours[] = { 0xFFB9811D, 0xFFE8366F, 0xFF2B86D6, 0xFF12A184, 0xFF6B4EF6 };

        auto transport = area.removeFromTop (unit * 7.0f);
        g.setColour (panelRaised);
        g.fillRoundedRectangle (transport, unit * 0.8f);
        label ("120 BPM   4/4   00:01:24.310", transport.reduced (unit * 2.0f, 0.0f), juce::Justification::centredLeft, 3.0f, white);
        area.removeFromTop (unit * 1.5f);

        const auto headerWidth = juce::jmin (unit * 22.0f, area.getWidth() * 0.28f);
        // At most 10 tracks, the number of names in tracks; the colours repeat after five.
        const auto count = juce::jlimit (3, 10, (int) (area.getHeight() / (unit * 8.0f)));
        const auto rowHeight = area.getHeight() / (float) count;
        for (int track = 0; track < count; ++track)
        {
            auto row = area.withY (area.getY() + rowHeight * (float) track).withHeight (rowHeight).reduced (0.0f, unit * 0.4f);
            auto header = row.removeFromLeft (headerWidth);
            g.setColour (panelRaised);
            g.fillRoundedRectangle (header, unit * 0.6f);
            label (tracks[track], header.reduced (unit * 1.5f, 0.0f), juce::Justification::centredLeft, 2.8f, white);
            row.removeFromLeft (unit);

            auto x = row.getX() + unit * (float) random.nextInt (8);
            const juce::Colour clipColour (clipColours[track % 5]);
            while (x < row.getRight() - unit * 6.0f)
            {
                // Clips are 10 to 39 units long but end at the row's edge at the latest. The loop
                // needs more than 6 units of free space, so no sliver of a clip is left there.
                const auto length = juce::jmin (unit * (float) (10 + random.nextInt (30)), row.getRight() - x);
                const auto clip = Rect (x, row.getY(), length, row.getHeight());
                g.setColour (clipColour);
                g.fillRoundedRectangle (clip, unit * 0.6f);
                clipWave (clip.reduced (unit * 0.8f));
                x += length + unit * (float) (1 + random.nextInt (10));
            }
        }

        // Falls between 30% and 70% of the timeline, with the track headers left out, and is drawn
        // after the clips so that it crosses over them.
        const auto playhead = area.getX() + headerWidth + (area.getWidth() - headerWidth) * (0.3f + random.nextFloat() * 0.4f);
        g.setColour (white);
        g.drawLine (playhead, area.getY(), playhead, area.getBottom(), unit * 0.3f);
    }

    void mixer (Rect area)
    {
        // A strip needs about 9 units: 130 units give 14 strips, the last of which is the main
        // one.
        const auto count = juce::jlimit (4, 16, (int) (area.getWidth() / (unit * 9.0f)));
        const auto width = area.getWidth() / (float) count;
        for (int strip = 0; strip < count; ++strip)
        {
            auto column = area.withX (area.getX() + width * (float) strip).withWidth (width).reduced (unit * 0.5f, 0.0f);
            g.setColour (strip == count - 1 ? panelRaised.brighter (0.1f) : panelRaised);
            g.fillRoundedRectangle (column, unit * 0.8f);
            // The name is cut off the bottom before the knob and fader are placed, so these share
            // only the height that remains.
            label (strip == count - 1 ? "MAIN" : juce::String (strip + 1), column.removeFromBottom (unit * 5.0f),
                   juce::Justification::centred, 2.6f, white);
            const auto knobRadius = juce::jmin (width * 0.28f, unit * 3.5f);
            knob ({ column.getCentreX(), column.getY() + knobRadius * 1.6f }, knobRadius, "PAN");
            // Takes away the knob and its label, so the fader begins below both.
            column.removeFromTop (knobRadius * 4.2f);
            auto faderArea = column.reduced (width * 0.1f, unit * 2.0f);
            fader (faderArea.removeFromLeft (faderArea.getWidth() * 0.6f));
            meters (faderArea.reduced (0.0f, faderArea.getHeight() * 0.05f));
        }
    }
};

// Scenes use this to choose between side by side and stacked. It must be more than a quarter wider
// than high: 738 by 666 is stacked, 886 by 568 is side by side.
bool isWide (Rect area) { return area.getWidth() > area.getHeight() * 1.25f; }

// The removeFrom calls cut a piece off area and return it, so a later fraction applies to what is
// left, and reordering the calls changes the layout as well as the random numbers.
void drawScene (Painter& painter, Rect area, PictureScene scene)
{
    const auto unit = painter.unit;
    switch (scene)
    {
        case PictureScene::synth:
        {
            painter.knobRow (area.removeFromTop (area.getHeight() * 0.32f), { "CUTOFF", "RESO", "DRIVE", "ATTACK", "DECAY", "SUSTAIN", "RELEASE", "GLIDE", "LFO" });
            // 42% of the remaining 68%, about 29% of the full height; the scope gets the rest less
            // the gap.
            painter.keyboard (area.removeFromBottom (area.getHeight() * 0.42f));
            area.removeFromBottom (unit * 2.0f);
            painter.scope (area);
            break;
        }
        case PictureScene::keys:
        {
            auto controls = area.removeFromTop (area.getHeight() * 0.3f);
            auto faders = controls.removeFromRight (controls.getWidth() * 0.3f);
            painter.knobRow (controls, { "TONE", "BELL", "TREMOLO", "RATE", "PHASER", "DRIVE" });
            // Four equal columns, placed by shifting and narrowing the same rectangle.
            for (int index = 0; index < 4; ++index)
                painter.fader (faders.withX (faders.getX() + faders.getWidth() * (float) index / 4.0f).withWidth (faders.getWidth() / 4.0f).reduced (0.0f, unit));
            area.removeFromTop (unit * 2.0f);
            painter.keyboard (area);
            break;
        }
        case PictureScene::drums:
        {
            if (isWide (area))
            {
                painter.pads (area.removeFromLeft (area.getWidth() * 0.36f).reduced (unit));
                area.removeFromLeft (unit * 2.0f);
            }
            else
            {
                painter.pads (area.removeFromTop (area.getHeight() * 0.5f).reduced (unit));
                area.removeFromTop (unit * 2.0f);
            }
            painter.stepGrid (area, 8, 16);
            break;
        }
        case PictureScene::reverb:
        {
            painter.knobRow (area.removeFromBottom (area.getHeight() * 0.34f), { "SIZE", "DECAY", "PRE-DELAY", "DAMP", "WIDTH", "MIX" });
            painter.decay (area);
            break;
        }
        case PictureScene::dynamics:
        {
            auto meterArea = area.removeFromLeft (juce::jmax (unit * 10.0f, area.getWidth() * 0.1f));
            painter.meters (meterArea.reduced (0.0f, unit));
            area.removeFromLeft (unit * 2.0f);
            // Tested after the meters and the gap are cut off, so it judges the space that is
            // really left for the curve and knobs.
            if (isWide (area))
            {
                // A width equal to the height makes the curve's screen square. isWide has made
                // sure that over a quarter of that height remains beside it, before the gap.
                painter.transferCurve (area.removeFromLeft (area.getHeight()));
                area.removeFromLeft (unit * 2.0f);
                painter.knobRow (area.removeFromTop (area.getHeight() / 2.0f), { "THRESHOLD", "RATIO", "KNEE" });
                painter.knobRow (area, { "ATTACK", "RELEASE", "MAKEUP" });
            }
            else
            {
                painter.knobRow (area.removeFromBottom (area.getHeight() * 0.3f), { "THRESH", "RATIO", "ATTACK", "RELEASE" });
                painter.transferCurve (area);
            }
            break;
        }
        case PictureScene::delay:
        {
            painter.knobRow (area.removeFromBottom (area.getHeight() * 0.34f), { "TIME", "FEEDBACK", "TONE", "MOD", "WIDTH", "MIX" });
            painter.taps (area);
            break;
        }
        case PictureScene::songwriting:
            painter.chordsAndRoll (area);
            break;
        case PictureScene::arrangement:
            painter.arrangement (area);
            break;
        case PictureScene::mixer:
            painter.mixer (area);
            break;
    }
}

/** The coloured background. Nothing is painted inside coveredArea, which the window hides:
    on big pictures the backdrop's gradients would otherwise cost most of the drawing time. */
void drawBackdrop (Painter& painter, Rect bounds, Rect coveredArea)
{
    auto& g = painter.g;
    // Restores the clip region on return; otherwise the window and its scene would be cut off
    // inside coveredArea as well.
    const juce::Graphics::ScopedSaveState savedState (g);
    g.excludeClipRegion (coveredArea.toNearestInt());
    g.setGradientFill (juce::ColourGradient (painter.colour.brighter (0.15f), bounds.getTopLeft(),
                                             painter.colour.interpolatedWith (nightInk, 0.8f), bounds.getBottomRight(), false));
    g.fillAll();

    // A radial glow that fades to nothing, laid over the diagonal base colour.
    juce::ColourGradient glow (painter.colour.brighter (0.8f).withAlpha (0.45f), bounds.getRelativePoint (0.2f, 0.1f),
                               painter.colour.withAlpha (0.0f), bounds.getRelativePoint (0.7f, 0.8f), true);
    g.setGradientFill (glow);
    g.fillRect (bounds);

    // Large, nearly invisible circles, 10 to 40 units across, for some texture. They use random
    // numbers even where the clip hides them.
    for (int index = 0; index < 7; ++index)
    {
        const auto size = painter.unit * (10.0f + painter.random.nextFloat() * 30.0f);
        const auto centre = bounds.getRelativePoint (painter.random.nextFloat(), painter.random.nextFloat());
        g.setColour (white.withAlpha (0.04f));
        g.fillEllipse (Rect (size, size).withCentre (centre));
    }
}

/** The product's window: a dark panel with a title bar. Returns the area inside it. */
Rect drawWindow (Painter& painter, Rect area, const juce::String& productName, bool isCard)
{
    auto& g = painter.g;
    const auto unit = painter.unit;
    const auto corner = unit * 2.0f;

    juce::Path outline;
    outline.addRoundedRectangle (area, corner);
    // Rings that fade outwards make a soft shadow at a fraction of the cost of a blur.
    for (int ring = 0; ring < 8; ++ring)
    {
        // Rings lie 0.5 units apart and are 0.55 wide, so they overlap slightly without gaps.
        // Their opacity falls from 0.32 to 0.04, and the growing corner radius keeps them parallel
        // to the window.
        const auto spread = unit * 0.5f * (float) ring;
        juce::Path shadowRing;
        shadowRing.addRoundedRectangle (area.expanded (spread).translated (0.0f, unit * 1.2f), corner + spread);
        g.setColour (juce::Colours::black.withAlpha (0.32f * (1.0f - (float) ring / 8.0f)));
        g.strokePath (shadowRing, juce::PathStrokeType (unit * 0.55f));
    }
    // Filled after the rings, so the panel hides the parts of the shadow that fall inside it.
    g.setColour (panel);
    g.fillPath (outline);
    g.setColour (white.withAlpha (0.12f));
    // At least one pixel, so the border doesn't fade away on small pictures.
    g.strokePath (outline, juce::PathStrokeType (juce::jmax (1.0f, unit * 0.15f)));

    // Shortens area too: from here on it is the space below the title bar.
    auto titleBar = area.removeFromTop (unit * (isCard ? 11.0f : 8.0f)).reduced (unit * 2.5f, 0.0f);
    const auto logo = titleBar.removeFromLeft (titleBar.getHeight() * 0.5f).withSizeKeepingCentre (titleBar.getHeight() * 0.5f, titleBar.getHeight() * 0.5f);
    g.setColour (painter.colour);
    g.fillRoundedRectangle (logo, unit * 0.8f);
    titleBar.removeFromLeft (unit * 1.5f);

    g.setColour (white);
    g.setFont (painter.font (isCard ? 5.5f : 4.0f, true));
    // Measures with the font set just above, so that call must come first. A long name gets at
    // most 60% of the bar and ends in an ellipsis.
    const auto nameWidth = juce::jmin (titleBar.getWidth() * 0.6f, (float) juce::GlyphArrangement::getStringWidthInt (g.getCurrentFont(), productName) + unit * 2.0f);
    g.drawText (productName, titleBar.removeFromLeft (nameWidth), juce::Justification::centredLeft, true);

    painter.label ("VORN AUDIO", titleBar.removeFromRight (unit * 20.0f), juce::Justification::centredRight, 2.6f);
    // The preset box takes what the name and maker's label leave over and is left out when that is
    // 24 units or less.
    if (titleBar.getWidth() > unit * 24.0f)
    {
        const auto preset = titleBar.withSizeKeepingCentre (juce::jmin (titleBar.getWidth() * 0.8f, unit * 36.0f), unit * 4.6f);
        g.setColour (nightInk);
        g.fillRoundedRectangle (preset, preset.getHeight() / 2.0f);
        painter.label ("< Init: " + productName + " >", preset, juce::Justification::centred, 2.4f);
    }

    g.setColour (white.withAlpha (0.08f));
    g.drawHorizontalLine ((int) area.getY(), area.getX(), area.getRight());
    return area.reduced (unit * 3.0f);
}
}

// The catalog's width and height come from here as well as the image itself, so a change to a size
// reaches both.
juce::Rectangle<int> pictureBounds (PictureShape shape)
{
    switch (shape)
    {
        case PictureShape::card: return { 960, 540 };
        case PictureShape::wide: return { 1280, 720 };
        case PictureShape::standard: return { 1024, 768 };
        case PictureShape::square: return { 900, 900 };
        case PictureShape::tall: return { 720, 960 };
        case PictureShape::cinema: return { 1260, 540 };
    }
    // Reached when the value matches no case; it gives the same size as a card.
    return { 960, 540 };
}

juce::Colour kindColour (const juce::String& kindKey)
{
    if (kindKey == "songwriting") return juce::Colour (0xFFE8366F);
    if (kindKey == "effect") return juce::Colour (0xFF2B86D6);
    if (kindKey == "studio") return juce::Colour (0xFF6B4EF6);
    // Any key not matched above gets this colour, and the comparison is case-sensitive.
    return juce::Colour (0xFFB9811D);
}

juce::Image drawDemoPicture (const PictureRequest& request)
{
    const auto bounds = pictureBounds (request.shape);
    // A software image keeps its pixels in ordinary memory, so drawing doesn't rely on the
    // platform's graphics. RGB has no alpha, which suits a picture that the backdrop and window
    // cover completely.
    juce::Image image (juce::Image::RGB, bounds.getWidth(), bounds.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    juce::Random random (request.seed);
    // One unit is 5.4 pixels on a 960 by 540 card and 9 pixels on a 900 by 900 square.
    Painter painter { g, kindColour (request.kindKey), random, (float) juce::jmin (bounds.getWidth(), bounds.getHeight()) / 100.0f };

    const auto isCard = request.shape == PictureShape::card;
    const auto window = bounds.toFloat().reduced (painter.unit * (isCard ? 5.0f : 6.0f));
    // The area left out is 3 units inside the window's edge, more than its corner radius of 2
    // units, so the backdrop still shows outside the rounded corners.
    drawBackdrop (painter, bounds.toFloat(), window.reduced (painter.unit * 3.0f));
    // drawWindow runs first, as an argument, so the frame is painted before the scene that goes
    // inside it.
    drawScene (painter, drawWindow (painter, window, request.productName, isCard), request.scene);
    return image;
}
