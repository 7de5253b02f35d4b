/*
 * Builds the demo catalog in memory once and hands out the same read-only list afterwards.
 * demoProducts() is the way in: its first call runs makeDemoProducts(), which fills one vector
 * block by block. Each block has add() append an entry with the six basic values, then sets the
 * rest through the returned reference. Fields a block leaves out keep the defaults of DemoProduct.
 * Nothing here checks the values, so ids, keys, counts and texts that belong together have to be
 * kept in step by hand.
 */
#include "DemoProducts.h"

// The demo catalog's products. Edit freely: the build regenerates the catalog, its
// pictures and its packages whenever this table changes. Ids double as the marks the Hub
// draws, so keep them in step with src/resources/marks.

namespace
{
using Shape = PictureShape;
using Scene = PictureScene;

// Returns a reference to the element inside the vector, so what the caller sets afterwards lands
// in the list without a second copy. The next append may move the vector's storage and leave that
// reference dangling, so finish one product before adding another. The five text parameters share
// one type, so swapped arguments still compile: with family and kindKey exchanged, the first
// product would get the family "instrument" and the kind "Corvale".
DemoProduct& add (std::vector<DemoProduct>& products, const char* id, const char* name, const char* family,
                  const char* kindKey, const char* version, Scene cardScene)
{
    // The entry joins the list with its default values before any field is set, which is why a
    // block needs to mention only what differs. Using the result of emplace_back() needs C++17;
    // before that it returned nothing.
    auto& product = products.emplace_back();
    product.id = id;
    product.name = name;
    product.family = family;
    product.kindKey = kindKey;
    product.version = version;
    product.cardScene = cardScene;
    return product;
}

// The order of the blocks is the order callers see when they walk the list, and products of one
// family stand together. The braces around each block end the life of p before the next add() can
// move the vector's storage, and they let every block reuse the short name. Keep them when copying
// a block for a new product.
std::vector<DemoProduct> makeDemoProducts()
{
    std::vector<DemoProduct> products;

    {
        // The kind key is plain text, so the compiler does not catch a misspelt one. Use one of
        // the four kinds that DemoPictures.h lists for kindColour(): instrument, songwriting,
        // effect or studio. The scene passed last belongs to the product's card; the pictures
        // further down name their own scenes.
        auto& p = add (products, "corvale-one", "Corvale One", "Corvale", "instrument", "1.4.2", Scene::synth);
        // A free product sets this flag and leaves price alone. The flag does not touch the texts:
        // the description below also says that the synth costs nothing, so giving this entry a
        // price means rewriting that sentence too.
        p.isFree = true;
        p.tagline = "The analog-style synth that started it all";
        // Adjacent string literals are joined with nothing between them, so each piece except the
        // last has to end in a space. Without the one after "classics:" the text would read
        // "classics:warm saws". The same holds for every description in this table.
        p.description = "Corvale One is a two-oscillator synth modelled on the monophonic classics: "
                        "warm saws, a squelchy ladder filter and envelopes that snap. "
                        "It is small on purpose, so every sound is three knobs away, and it costs nothing.";
        p.features = { "Two oscillators with sync and a sub", "24 dB ladder filter with drive",
                       "Two envelopes and a tempo-synced LFO", "Glide and legato modes", "180 presets from the VORN sound team" };
        p.whatsNew = { "The filter now self-oscillates cleanly at high resonance", "Presets load twice as fast" };
        // Each fact is a label and a value, both plain text, so units and remarks such as "1
        // (mono)" go into the value as they should read. Numbers are repeated by hand: the 180
        // presets here also appear in features, and a change to one needs the same change to the
        // other.
        p.facts = { { "Format", "VST3" }, { "Voices", "1 (mono)" }, { "Presets", "180" }, { "Size", "24 MB" } };
        // Each picture gives a caption, a shape and a scene. The shape and scene are of the types
        // PictureRequest takes, while the caption has no field there. Both pictures here use the
        // synth scene and differ in shape, wide against square; no product in this table uses the
        // same shape twice.
        p.pictures = { { "The whole synth on one screen", Shape::wide, Scene::synth },
                       { "The filter and its envelope", Shape::square, Scene::synth } };
    }
    {
        auto& p = add (products, "corvale-poly", "Corvale Poly", "Corvale", "instrument", "1.0.0", Scene::synth);
        p.price = 49;
        // Set by hand and not worked out from the version. The entry lumen-melody is marked new at
        // 1.0.2, while corvale-wave stands at 1.0.0 without the mark. Clear the flag, and the
        // "First release" note, when the product moves on.
        p.isNew = true;
        p.tagline = "Eight voices of Corvale warmth";
        p.description = "Corvale Poly takes the voice of Corvale One and stacks it eight times over, "
                        "with per-voice drift so chords breathe like a vintage polysynth. "
                        "A chord memory, an arpeggiator and a lush stereo chorus make pads and keys come easily.";
        p.features = { "Eight voices with analog drift", "Chord memory and arpeggiator", "Built-in stereo chorus",
                       "Poly aftertouch and MPE", "320 presets" };
        p.whatsNew = { "First release" };
        p.facts = { { "Format", "VST3" }, { "Voices", "8" }, { "Presets", "320" }, { "Size", "41 MB" } };
        p.pictures = { { "Eight voices, one panel", Shape::wide, Scene::synth },
                       { "Playing a pad", Shape::standard, Scene::keys },
                       { "The arpeggiator", Shape::cinema, Scene::synth } };
    }
    {
        auto& p = add (products, "corvale-bass", "Corvale Bass", "Corvale", "instrument", "2.1.0", Scene::synth);
        p.price = 29;
        // The former name is given as a whole file name with its extension. Here the old name
        // begins with the new one, so a comparison by prefix would take "Corvale Bassline" for
        // "Corvale Bass"; the two have to be compared in full. The description and whatsNew tell
        // the reader about the same rename and should agree with this entry.
        p.replaces = { "Corvale Bassline.vst3" };
        p.tagline = "Low end that sits right in the mix";
        p.description = "Corvale Bass is a bass synth tuned for the bottom octave: a sub that stays solid in mono, "
                        "an accent that barks and a slide that glides exactly on the grid. "
                        "It was called Corvale Bassline before version 2; the Hub moves your old copy over.";
        p.features = { "Mono-safe sub oscillator", "Accent and slide per step", "Saturation with a tone control",
                       "Built-in sequencer with 64 patterns" };
        // The number of patterns appears three times in this entry: in features, in this list and
        // in facts. All three have to say 64, and the "instead of 16" is true only as long as
        // these notes belong to the current version.
        p.whatsNew = { "New name: Corvale Bassline is now Corvale Bass", "64 patterns instead of 16",
                       "Lower CPU use on long sessions" };
        p.facts = { { "Format", "VST3" }, { "Voices", "1 (mono)" }, { "Patterns", "64" }, { "Size", "19 MB" } };
        p.pictures = { { "The bass panel", Shape::wide, Scene::synth },
                       { "Sixteen steps of accent and slide", Shape::cinema, Scene::drums } };
    }
    {
        auto& p = add (products, "corvale-wave", "Corvale Wave", "Corvale", "instrument", "1.0.0", Scene::synth);
        p.price = 59;
        // This value goes with matching texts. Every entry marked "soon" has "Coming soon" as its
        // only whatsNew line and a description that promises a later update of the Hub. To release
        // such a product, change the access value, the notes and that last sentence together, or
        // the entry contradicts itself.
        p.access = "soon";
        p.tagline = "A wavetable synth with Corvale's filter";
        p.description = "Corvale Wave pairs morphing wavetables with the Corvale ladder filter. "
                        "Draw your own tables, or import any sample and scan through it. "
                        "It arrives with a later update of the Hub.";
        p.features = { "Two wavetable oscillators with morphing", "Import samples as wavetables",
                       "The Corvale ladder filter", "Modulation matrix with 16 slots" };
        p.whatsNew = { "Coming soon" };
        p.facts = { { "Format", "VST3" }, { "Voices", "16" }, { "Size", "66 MB" } };
        p.pictures = { { "Scanning a wavetable", Shape::wide, Scene::synth } };
    }
    {
        auto& p = add (products, "penthal-hall", "Penthal Hall", "Penthal", "effect", "2.4.1", Scene::reverb);
        p.isFree = true;
        p.tagline = "A concert-hall reverb, free for everyone";
        p.description = "Penthal Hall is a clean, deep hall reverb for vocals, strings and anything that needs air. "
                        "Its early reflections follow a real shoebox hall, and the tail stays smooth "
                        "even on long decays. Free, and it will stay free.";
        p.features = { "Algorithmic hall with modelled early reflections", "Decay from 0.3 to 20 seconds",
                       "Low and high damping", "Freeze and ducking" };
        p.whatsNew = { "Ducking follows the input more smoothly", "Fixed a click when freezing at high decay" };
        p.facts = { { "Format", "VST3" }, { "Latency", "0 samples" }, { "Size", "9 MB" } };
        p.pictures = { { "The hall and its tail", Shape::wide, Scene::reverb },
                       { "Early reflections", Shape::square, Scene::reverb },
                       { "Penthal Hall in a session", Shape::standard, Scene::mixer } };
        // Each earlier release holds a version, a date and its own list of notes, so the braces
        // nest three deep: the whole list, one release, its notes. The newest comes first, 2.4.0
        // before 2.3.2, and the current 2.4.1 is not repeated because its notes are in whatsNew.
        // When raising the version, move the old whatsNew lines to the front of this list.
        p.earlier = { { "2.4.0", "2026-10-02", { "Freeze holds the tail without a click", "Decay up to 20 seconds" } },
                      { "2.3.2", "2026-07-15", { "Lower load with long decays" } } };
    }
    {
        auto& p = add (products, "penthal-plate", "Penthal Plate", "Penthal", "effect", "1.3.0", Scene::reverb);
        p.price = 39;
        p.tagline = "The bright, dense plate reverb of classic records";
        p.description = "Penthal Plate models a steel plate reverb: instant density, a bright shimmer "
                        "on top and no sense of a room. Put it on a snare or a lead vocal and it "
                        "sounds finished.";
        p.features = { "Modelled steel plate with adjustable tension", "Pre-delay synced to tempo",
                       "Three plate sizes", "Mid and side width" };
        p.whatsNew = { "New small plate", "Pre-delay can follow the host tempo" };
        p.facts = { { "Format", "VST3" }, { "Latency", "0 samples" }, { "Size", "11 MB" } };
        p.pictures = { { "The plate controls", Shape::wide, Scene::reverb },
                       { "Tension and damping", Shape::tall, Scene::reverb } };
    }
    {
        auto& p = add (products, "penthal-shimmer", "Penthal Shimmer", "Penthal", "effect", "1.0.3", Scene::reverb);
        p.price = 59;
        // A tester product keeps its normal price or free flag; access is a separate field. Its
        // texts follow the state: whatsNew starts with "Tester build:" and the description says
        // testers can use it now. Both need new wording when the access changes.
        p.access = "testers";
        p.tagline = "Reverb that climbs an octave and keeps rising";
        p.description = "Penthal Shimmer feeds a pitch shifter back into a long reverb, so every note grows a halo "
                        "one or two octaves up. Testers can try it now; it opens to everyone at its launch.";
        p.features = { "Pitch-shifted feedback up to two octaves", "Freeze and infinite decay",
                       "Modulated tail", "Blend between shimmer and plain reverb" };
        p.whatsNew = { "Tester build: lower latency in the pitch shifter" };
        p.facts = { { "Format", "VST3" }, { "Latency", "256 samples" }, { "Size", "14 MB" } };
        p.pictures = { { "The shimmer tail", Shape::cinema, Scene::reverb } };
    }
    {
        auto& p = add (products, "penthal-room", "Penthal Room", "Penthal", "effect", "1.1.2", Scene::reverb);
        // The one price in the table with a fraction, so it shows whether cents survive. Code that
        // turned the price into a whole number would cut this one to 24, while the other prices
        // would come through unchanged and hide the mistake.
        p.price = 24.99;
        p.tagline = "Small rooms for drums and voices";
        p.description = "Penthal Room is a small-room reverb that adds space without washing anything out. "
                        "Choose from a booth, a studio live room or a tiled bathroom, and move the "
                        "microphones to taste.";
        p.features = { "Six modelled rooms", "Movable microphone pair", "Short decays that stay tight on drums",
                       "Width and distance controls" };
        p.whatsNew = { "New tiled bathroom room", "Distance control is smoother" };
        p.facts = { { "Format", "VST3" }, { "Rooms", "6" }, { "Size", "13 MB" } };
        p.pictures = { { "Six rooms to choose from", Shape::wide, Scene::reverb },
                       { "Placing the microphones", Shape::square, Scene::reverb } };
    }
    {
        // This id is also the beginning of marlow-kits and marlow-perc, and the product name
        // equals the family name. Look products up by the complete id: a search for ids starting
        // with "marlow" finds three entries, and a search by the name "Marlow" cannot tell the
        // product from its family.
        auto& p = add (products, "marlow", "Marlow", "Marlow", "instrument", "2.0.5", Scene::drums);
        p.isFree = true;
        p.tagline = "The drum machine for quick beats";
        p.description = "Marlow is a drum machine with sixteen pads and a step sequencer that makes beats fast. "
                        "Its drums are synthesised, so every kick and hat can be reshaped, "
                        "and swing works per track.";
        p.features = { "Sixteen synthesised drum voices", "Step sequencer with swing per track",
                       "Drag patterns into your host as MIDI", "Sixty ready-made kits" };
        p.whatsNew = { "Patterns drag into the host as MIDI", "Ten new kits" };
        p.facts = { { "Format", "VST3" }, { "Pads", "16" }, { "Kits", "60" }, { "Size", "32 MB" } };
        p.pictures = { { "Pads and steps", Shape::wide, Scene::drums },
                       { "Shaping a kick", Shape::standard, Scene::synth },
                       { "Swing per track", Shape::cinema, Scene::drums },
                       { "Marlow on a phone-sized screen", Shape::tall, Scene::drums } };
    }
    {
        auto& p = add (products, "marlow-kits", "Marlow Kits", "Marlow", "instrument", "1.2.0", Scene::drums);
        p.price = 25;
        p.tagline = "Acoustic drums, recorded in a real room";
        p.description = "Marlow Kits brings five acoustic drum kits recorded with close, overhead and room microphones. "
                        "Mix the microphones yourself or start from the engineer's balance, "
                        "and play them from the same pads as Marlow.";
        p.features = { "Five acoustic kits", "Close, overhead and room microphones", "Up to 24 velocity layers",
                       "Groove library of 400 MIDI patterns" };
        p.whatsNew = { "New brushed jazz kit", "Room microphones now in stereo" };
        p.facts = { { "Format", "VST3" }, { "Kits", "5" }, { "Size", "1.2 GB" } };
        // Pictures need not repeat the card's scene. The card of this product shows drums, while
        // its first picture shows a mixer because the caption speaks of one. Choose the scene to
        // fit the caption, and do not assume that the first picture matches the card.
        p.pictures = { { "The kit mixer", Shape::wide, Scene::mixer },
                       { "Grooves", Shape::square, Scene::drums } };
    }
    {
        auto& p = add (products, "marlow-perc", "Marlow Perc", "Marlow", "instrument", "1.0.0", Scene::drums);
        p.price = 19;
        p.access = "soon";
        p.tagline = "Hand percussion from around the world";
        p.description = "Marlow Perc adds congas, shakers, frame drums and tablas to the Marlow pads, "
                        "each played by a percussionist in many articulations. "
                        "It comes with a later update of the Hub.";
        p.features = { "Twenty-two percussion instruments", "Round-robin articulations", "Humanised groove player" };
        p.whatsNew = { "Coming soon" };
        p.facts = { { "Format", "VST3" }, { "Instruments", "22" }, { "Size", "780 MB" } };
        p.pictures = { { "Percussion pads", Shape::wide, Scene::drums } };
    }
    {
        auto& p = add (products, "ostra-comp", "Ostra Comp", "Ostra", "effect", "1.8.0", Scene::dynamics);
        p.isFree = true;
        p.tagline = "A compressor that just works";
        p.description = "Ostra Comp is a clean, program-dependent compressor. Set the threshold, "
                        "and the attack and release follow the music, so drums stay punchy and vocals stay even.";
        p.features = { "Program-dependent attack and release", "Side-chain filter", "Parallel mix control",
                       "Gain reduction meter with history" };
        p.whatsNew = { "Gain reduction history view", "Side-chain filter goes down to 20 Hz" };
        p.facts = { { "Format", "VST3" }, { "Latency", "0 samples" }, { "Size", "6 MB" } };
        p.pictures = { { "Threshold and ratio", Shape::wide, Scene::dynamics },
                       { "Gain reduction history", Shape::cinema, Scene::dynamics } };
        // These notes lead up to the current ones: 1.7.0 brought the side-chain filter and the
        // gain reduction meter, and 1.8.0 extends both with a lower range and a history view. Keep
        // that order when editing, so that no release improves something a later one introduces.
        p.earlier = { { "1.7.2", "2026-09-21", { "Parallel mix keeps its setting when the preset changes" } },
                      { "1.7.0", "2026-06-03", { "Side-chain filter", "Gain reduction meter" } } };
    }
    {
        auto& p = add (products, "ostra-limit", "Ostra Limit", "Ostra", "effect", "1.5.1", Scene::dynamics);
        p.price = 19;
        // No other entry sets this flag, so this is the catalog's one example of the case. If the
        // product is removed, move the flag to another entry, or the table no longer covers it.
        p.writesDigestInUpperCase = true;
        p.tagline = "Loud, clean masters";
        p.description = "Ostra Limit is a true-peak limiter for the end of the chain. "
                        "It looks ahead, shapes its release to the material and shows loudness the way "
                        "streaming services measure it.";
        p.features = { "True-peak limiting with oversampling", "Loudness meter in LUFS", "Three release styles",
                       "Dither for 16 and 24 bit" };
        p.whatsNew = { "Loudness targets for the main streaming services" };
        p.facts = { { "Format", "VST3" }, { "Latency", "64 samples" }, { "Size", "7 MB" } };
        p.pictures = { { "Limiting a master", Shape::wide, Scene::dynamics } };
    }
    {
        auto& p = add (products, "ostra-tape", "Ostra Tape", "Ostra", "effect", "1.0.1", Scene::dynamics);
        p.price = 29;
        p.access = "testers";
        p.tagline = "The glue of a tape machine";
        p.description = "Ostra Tape models the saturation, compression and wow of a two-track tape machine. "
                        "Push it for crunch, or keep it gentle to glue a mix bus. Testers can try it now.";
        p.features = { "Three tape formulas", "Speed at 7.5, 15 or 30 inches per second", "Wow and flutter",
                       "Hiss you can turn off" };
        p.whatsNew = { "Tester build: new 7.5 ips speed" };
        p.facts = { { "Format", "VST3" }, { "Latency", "0 samples" }, { "Size", "12 MB" } };
        p.pictures = { { "The tape machine", Shape::wide, Scene::dynamics },
                       { "Saturation curve", Shape::square, Scene::dynamics } };
    }
    {
        auto& p = add (products, "lumen-chords", "Lumen Chords", "Lumen", "songwriting", "1.6.0", Scene::songwriting);
        p.isFree = true;
        p.tagline = "Find the next chord";
        p.description = "Lumen Chords suggests chords that fit your song and plays them on any instrument in your host. "
                        "Pick a key and a mood, audition progressions, and drag the ones you like into the arrangement.";
        p.features = { "Chord suggestions by key and mood", "Voicings from simple to jazz", "Drag chords out as MIDI",
                       "Works with any instrument plugin" };
        p.whatsNew = { "Jazz voicings", "Progressions can be saved as favourites" };
        p.facts = { { "Format", "VST3" }, { "Output", "MIDI" }, { "Size", "5 MB" } };
        // The keys scene is shared with instruments such as sable-keys, but a picture takes its
        // colour from the kind. This one therefore gets the songwriting colour, hot, and not the
        // instrument amber, although the scene is the same.
        p.pictures = { { "A progression in C minor", Shape::wide, Scene::songwriting },
                       { "Voicings", Shape::standard, Scene::keys } };
    }
    {
        auto& p = add (products, "lumen-melody", "Lumen Melody", "Lumen", "songwriting", "1.0.2", Scene::songwriting);
        p.price = 35;
        p.isNew = true;
        p.tagline = "Melodies that follow your chords";
        p.description = "Lumen Melody writes melody lines over the chords of your song, in the rhythm you tap in. "
                        "Keep what you like, regenerate the rest, and shape the contour with a single curve.";
        p.features = { "Melodies over your chords", "Rhythm from tapping", "Contour curve", "Works with Lumen Chords" };
        // Mentions another product by its display name, as the last feature above does. These are
        // plain words and not references by id, so renaming lumen-chords means searching the texts
        // of the other entries for the old name.
        p.whatsNew = { "First release", "Follows chords from Lumen Chords" };
        p.facts = { { "Format", "VST3" }, { "Output", "MIDI" }, { "Size", "6 MB" } };
        p.pictures = { { "A melody over four chords", Shape::cinema, Scene::songwriting },
                       { "Shaping the contour", Shape::square, Scene::songwriting },
                       { "Tapping a rhythm", Shape::wide, Scene::drums } };
    }
    {
        auto& p = add (products, "lumen-lyric", "Lumen Lyric", "Lumen", "songwriting", "1.0.0", Scene::songwriting);
        // A price of zero does not make the product free in this table: isFree is a field of its
        // own and stays unset here, as it does for sable-choir. Code that wants to know whether
        // something is free should read the flag and not compare the price with zero.
        p.price = 0;
        p.access = "soon";
        p.tagline = "A notebook for lyrics that knows your song";
        p.description = "Lumen Lyric keeps your lyrics beside the arrangement, counts syllables against the melody "
                        "and suggests rhymes. It comes with a later update of the Hub.";
        p.features = { "Syllables counted against the melody", "Rhymes and near rhymes", "Sections follow the arrangement" };
        p.whatsNew = { "Coming soon" };
        p.facts = { { "Format", "VST3" }, { "Size", "4 MB" } };
        p.pictures = { { "Lyrics beside the melody", Shape::tall, Scene::songwriting } };
    }
    {
        auto& p = add (products, "sable-keys", "Sable Keys", "Sable", "instrument", "2.2.0", Scene::keys);
        p.price = 45;
        p.tagline = "The electric piano, tine by tine";
        p.description = "Sable Keys is a modelled electric piano with the bark of a tine piano and the warmth of a reed one. "
                        "Tremolo, phaser and a small amp are built in, each with its own pedal.";
        p.features = { "Modelled tine and reed pianos", "Tremolo, phaser and amp", "Adjustable hammer hardness",
                       "Sustain pedal noise you can dial in" };
        p.whatsNew = { "New reed piano model", "Velocity curve editor" };
        p.facts = { { "Format", "VST3" }, { "Voices", "64" }, { "Size", "48 MB" } };
        p.pictures = { { "Tine piano", Shape::wide, Scene::keys },
                       { "The effects pedals", Shape::standard, Scene::synth },
                       { "Keys up close", Shape::cinema, Scene::keys } };
    }
    {
        auto& p = add (products, "sable-strings", "Sable Strings", "Sable", "instrument", "1.1.0", Scene::keys);
        p.isFree = true;
        // Free and limited to testers at once, which shows that the two fields are independent.
        // Code that picks a label or an action for a product has to look at both: isFree alone
        // would present this one as open to everybody.
        p.access = "testers";
        p.tagline = "A string ensemble for sketching arrangements";
        p.description = "Sable Strings is a string ensemble with violins, violas, cellos and basses that split "
                        "across the keyboard by themselves. Testers can use it now, free.";
        p.features = { "Four sections with automatic split", "Legato, staccato and tremolo", "Section width and distance" };
        p.whatsNew = { "Tester build: tremolo articulation" };
        p.facts = { { "Format", "VST3" }, { "Sections", "4" }, { "Size", "640 MB" } };
        p.pictures = { { "Four sections", Shape::wide, Scene::keys },
                       { "The section mixer", Shape::square, Scene::mixer } };
    }
    {
        auto& p = add (products, "sable-choir", "Sable Choir", "Sable", "instrument", "1.0.0", Scene::keys);
        p.price = 0;
        p.access = "soon";
        p.tagline = "Voices for pads and film cues";
        p.description = "Sable Choir is a choir of sixteen singers on vowels and syllables, ready for pads and cues. "
                        "It comes with a later update of the Hub.";
        p.features = { "Sixteen singers", "Vowels and syllable sequences", "Soft to full dynamics" };
        p.whatsNew = { "Coming soon" };
        p.facts = { { "Format", "VST3" }, { "Singers", "16" }, { "Size", "920 MB" } };
        p.pictures = { { "Choir sections", Shape::standard, Scene::keys } };
    }
    {
        auto& p = add (products, "vey-delay", "Vey Delay", "Vey", "effect", "1.0.0", Scene::delay);
        p.isFree = true;
        p.isNew = true;
        p.tagline = "A clear stereo delay";
        p.description = "Vey Delay is a clean stereo delay with ping-pong, tempo sync and a filter in the feedback path. "
                        "Simple enough for a quick slap, deep enough for dub throws.";
        p.features = { "Tempo-synced or free time", "Ping-pong and width", "Filter in the feedback path",
                       "Ducking under the dry signal" };
        p.whatsNew = { "First release" };
        p.facts = { { "Format", "VST3" }, { "Latency", "0 samples" }, { "Size", "5 MB" } };
        p.pictures = { { "Echoes over time", Shape::wide, Scene::delay },
                       { "The feedback filter", Shape::square, Scene::delay } };
    }
    {
        auto& p = add (products, "vey-chorus", "Vey Chorus", "Vey", "effect", "1.3.4", Scene::delay);
        p.price = 15;
        p.tagline = "Chorus and ensemble, from subtle to lush";
        p.description = "Vey Chorus covers the classic one-delay chorus, a three-phase ensemble and a gentle doubler. "
                        "It widens synths and guitars without smearing the low end.";
        p.features = { "Chorus, ensemble and doubler", "Low end kept in mono", "Rate synced to tempo" };
        p.whatsNew = { "Mono low end below a chosen frequency" };
        p.facts = { { "Format", "VST3" }, { "Modes", "3" }, { "Size", "4 MB" } };
        p.pictures = { { "Three modes", Shape::wide, Scene::delay } };
    }
    {
        auto& p = add (products, "vey-echo", "Vey Echo", "Vey", "effect", "2.0.0", Scene::delay);
        p.price = 24;
        // Unlike the old name of corvale-bass, this one does not contain the new name: "Tape"
        // stands in the middle. The old file cannot be worked out from the current name, so it has
        // to be listed. The whatsNew line and the description repeat the rename in words.
        p.replaces = { "Vey Tape Echo.vst3" };
        p.tagline = "The tape echo, with its wobble and warmth";
        p.description = "Vey Echo models a three-head tape echo with its spring reverb, worn tape and motor drift. "
                        "It was called Vey Tape Echo before version 2; the Hub moves your old copy over.";
        p.features = { "Three playback heads in any combination", "Spring reverb", "Tape wear and motor drift",
                       "Self-oscillation you can ride" };
        p.whatsNew = { "New name: Vey Tape Echo is now Vey Echo", "Spring reverb", "Lower CPU use" };
        p.facts = { { "Format", "VST3" }, { "Heads", "3" }, { "Size", "8 MB" } };
        p.pictures = { { "Heads and tape", Shape::wide, Scene::delay },
                       { "Spring reverb", Shape::tall, Scene::reverb },
                       { "Echo taps", Shape::cinema, Scene::delay } };
    }
    {
        auto& p = add (products, "studio", "Elvarin Studio", "Elvarin", "studio", "1.9.0", Scene::arrangement);
        // The studio is a program with its own folder and not a plugin, and no other entry sets
        // these three fields. The Linux name is spelt differently from the Windows one: lower
        // case, a hyphen for the space and no extension. It cannot be had by just dropping ".exe",
        // and on a case-sensitive file system the spelling has to match exactly.
        p.appFolder = "Elvarin Studio";
        p.appExe = "Elvarin Studio.exe";
        p.linuxExe = "elvarin-studio";
        p.tagline = "Write, record and mix in one place";
        p.description = "Elvarin Studio is VORN AUDIO's music studio: record audio and MIDI, arrange on an endless timeline "
                        "and mix with every VORN plugin at hand. Lite is free; Pro adds unlimited tracks and the full mixer, "
                        "and Pro AI adds an assistant that builds drums, bass lines and chord parts from a few words.";
        p.features = { "Audio and MIDI recording", "Arrangement with clips, loops and markers",
                       "Mixer with sends, groups and automation", "Hosts VST3 plugins", "AI assistant in Pro AI" };
        p.whatsNew = { "Clip gain envelopes", "Faster project loading", "The AI assistant can write drum fills" };
        // The only facts without a "Format" label, since VST3 is here what the program hosts and
        // not what it is. Code that picks facts by label has to cope with a missing one; "Size" is
        // the label that every product has.
        p.facts = { { "Tracks", "8 in Lite, unlimited in Pro" }, { "Plugins", "VST3" }, { "Size", "310 MB" } };
        p.pictures = { { "The arrangement", Shape::wide, Scene::arrangement },
                       { "The mixer", Shape::cinema, Scene::mixer },
                       { "Editing MIDI", Shape::standard, Scene::songwriting },
                       { "The AI assistant's drum part", Shape::square, Scene::drums } };
        // Each edition has an id, a name, a price and a note, and {} leaves the note at its
        // default. Prices live here: the product itself sets neither price nor isFree, so reading
        // those two fields tells nothing about the 0, 149 and 249 of the editions. The edition ids
        // differ from the product id "studio", so a lookup among the products does not find them.
        p.editions = { { "studio-lite", "Elvarin Studio Lite", 0, {} },
                       { "studio-pro", "Elvarin Pro Studio", 149, {} },
                       { "studio-pro-ai", "Elvarin Pro Studio AI", 249, "launch price" } };
    }

    return products;
}
}

// Gives every caller the same list by reference, which stays valid until the program shuts down.
// Pointers and references to single products stay valid just as long, because the vector is const
// and cannot grow after it is built.
const std::vector<DemoProduct>& demoProducts()
{
    // A static inside the function is built on the first call, so other static objects can ask for
    // the products during start-up without depending on the order in which source files are
    // initialised. Since C++11 the language also makes sure that threads arriving together build
    // it only once, with the others waiting for the result.
    static const auto products = makeDemoProducts();
    return products;
}
