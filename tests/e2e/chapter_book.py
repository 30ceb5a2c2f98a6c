"""Books with spoken chapter headings, for the chapters found in the speech.

The narration is read by real voices: the recorded prompts of Debian's
telephone system sound packages (asterisk-core-sounds-en-wav, -fr-wav), one
prompt a sentence, 3 to 6 sentences a paragraph, with a narrator's pauses
(0.35 to 0.8 s between sentences, 1.3 to 2.2 s between paragraphs). Chapter
headings are spoken by other voices (flite's voices for English, espeak-ng)
after a long pause (3 to 4.5 s) and followed by another (1.5 to 2.5 s);
some carry a name ("Chapter eight. North."). Decoys: scene breaks (a long
pause and then a paragraph) and sentences that say "chapter" inside running
text. The book is encoded by lame at 64 kbit/s mono, 22.05 kHz.

The pauses are digital silence unless `room_tone` asks for the noise floor
of a real recording: pink noise at that level (dBFS RMS, e.g. -57) under
the whole book, pauses and speech alike, the same on every build.

make_book() returns the MP3 path and the truth: each heading's pause
(start, end) and its title, the decoys' times, the length.
"""

import array
import json
import os
import random
import subprocess
import wave

SOUNDS = "/usr/share/asterisk/sounds"
RATE = 22050
PROMPT_RATE = 8000
BOOK_RATE = 16000  # the headings keep their band; the prompts are telephone band
DELAY = 1105 / RATE  # LAME's encoder and decoder delay, s
QUIET = 200

UNITS = ["", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
TEENS = ["ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen",
         "nineteen"]
TENS = ["", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"]
NAMES = ["North", "The road", "Home", "Night", "The house"]
FR_UNITS = ["", "un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf", "dix", "onze", "douze"]


def words(n):
    if n == 100:
        return "one hundred"
    if n < 10:
        return UNITS[n]
    if n < 20:
        return TEENS[n - 10]
    return (TENS[n // 10] + " " + UNITS[n % 10]).strip()


def sh(args):
    subprocess.run(args, check=True, capture_output=True)


def trimmed(samples):
    begin, end = 0, len(samples)
    while begin < end and abs(samples[begin]) < QUIET:
        begin += 1
    while end > begin and abs(samples[end - 1]) < QUIET:
        end -= 1
    return samples[begin:end]


def read_wav(path, rate):
    with wave.open(path) as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2 or w.getframerate() != rate:
            return None
        return array.array("h", w.readframes(w.getnframes()))


def prompts(voice, work):
    """The prompts of a voice, trimmed, at BOOK_RATE (resampled by sox in one go)."""
    found = []
    for root, _, names in os.walk(os.path.join(SOUNDS, voice)):
        for name in sorted(names):
            if name.endswith(".wav"):
                s = read_wav(os.path.join(root, name), PROMPT_RATE)
                if s is not None:
                    s = trimmed(s)
                    if len(s) >= 1.2 * PROMPT_RATE:
                        found.append(s)
    if not found:
        raise SystemExit("no prompts in %s: apt-get install asterisk-core-sounds-en-wav asterisk-core-sounds-fr-wav"
                         % voice)
    joined = array.array("h")
    for s in found:
        joined.extend(s)
    low, high = os.path.join(work, "prompts8k.wav"), os.path.join(work, "prompts16k.wav")
    write_wav(low, joined, PROMPT_RATE)
    sh(["sox", "-R", "-D", low, "-r", str(BOOK_RATE), high])
    joined = read_wav(high, BOOK_RATE)
    out, at = [], 0
    for s in found:
        n = len(s) * BOOK_RATE // PROMPT_RATE
        out.append(joined[at:at + n])
        at += n
    return out


def write_wav(path, samples, rate):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(samples.tobytes())


def speak(text, voice, work):
    """`text` spoken by a flite voice ("flite:slt") or espeak-ng ("espeak:fr"), at BOOK_RATE, trimmed."""
    raw = os.path.join(work, "say.wav")
    kind, name = voice.split(":")
    if kind == "flite":
        sh(["flite", "-voice", name, "-t", text, "-o", raw])
    else:
        sh(["espeak-ng", "-v", name, "-w", raw, text])
    out = os.path.join(work, "say8k.wav")
    sh(["sox", "-R", "-D", raw, "-r", str(BOOK_RATE), "-c", "1", "-b", "16", out, "gain", "-n", "-3"])
    return trimmed(read_wav(out, BOOK_RATE))


def silence(seconds):
    return array.array("h", bytes(2 * int(seconds * BOOK_RATE)))


def add_room_tone(speech, level, seed, work):
    """Mixes pink noise of `level` dBFS RMS into the WAV file `speech` (RATE, mono), in place. sox's
    repeatable mode (-R) makes the same noise every time; `seed` picks where in a longer noise it starts."""
    noise = os.path.join(work, "room-tone.wav")
    mixed = os.path.join(work, "room-tone-mixed.wav")
    with wave.open(speech) as w:
        seconds = w.getnframes() / RATE
    offset = seed % 97
    # Pink noise from sox has a crest factor near 13 dB: peaks normalised to level + 13 give an RMS near level.
    sh(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "16", noise, "synth", "%.3f" % (seconds + offset),
        "pinknoise", "trim", str(offset), "gain", "-n", "%.1f" % (level + 13)])
    sh(["sox", "-R", "-D", "-m", "-v", "1", speech, "-v", "1", noise, "-b", "16", mixed])
    os.replace(mixed, speech)
    os.remove(noise)


def make_book(work, minutes, language="English", seed=1, chapter_every=(150, 240), decoy_every=(40, 90),
              room_tone=None):
    """Builds (once) the book in `work`; returns (mp3 path, truth dict). `room_tone`: the level of a noise
    floor in dBFS (None: pauses of digital silence)."""
    os.makedirs(work, exist_ok=True)
    base = os.path.join(work, "%s-%dmin-%d" % (language, minutes, seed))
    if room_tone is not None:
        base += "-room%d" % -room_tone
    if tuple(chapter_every) != (150, 240):
        base += "-every%d-%d" % tuple(chapter_every)
    mp3, truth_path = base + ".mp3", base + ".json"
    if os.path.exists(mp3) and os.path.exists(truth_path):
        with open(truth_path) as f:
            return mp3, json.load(f)
    rng = random.Random(seed)
    english = language == "English"
    narration = prompts("en_US_f_Allison" if english else "fr_CA_f_June", work)
    heading_voices = (["flite:slt", "flite:rms", "flite:awb", "flite:kal16", "espeak:en-us", "espeak:en-gb"]
                      if english else ["espeak:fr", "espeak:fr-be"])
    book = array.array("h")
    truth = {"headings": [], "scene_breaks": [], "in_text": [], "language": language}

    def now():
        return len(book) / BOOK_RATE

    def heading(number, kind="chapter"):
        if english:
            if kind == "prologue":
                text, title = "Prologue.", "Prologue"
            elif kind == "part":
                text, title = "Part %s." % words(number), "Part %d" % number
            else:
                text, title = "Chapter %s." % words(number), "Chapter %d" % number
                if rng.random() < 0.3:
                    text += " " + rng.choice(NAMES) + "."
        else:
            text, title = "Chapitre %s." % (FR_UNITS[number] if number < len(FR_UNITS) else number), None
        voice = rng.choice(heading_voices)
        return speak(text, voice, work), title, text, voice

    def paragraph():
        for i in range(rng.randint(3, 6)):
            if i:
                book.extend(silence(rng.uniform(0.35, 0.8)))
            book.extend(rng.choice(narration))

    total = minutes * 60
    number = rng.randint(1, 60) if english else 1
    next_chapter = 0.0
    next_decoy = rng.uniform(*decoy_every)
    decoy_kind = 0
    first = True
    while now() < total:
        if now() >= next_chapter:
            kind = "prologue" if first and english and seed % 2 == 0 else ("part" if english and rng.random() < 0.1
                                                                           else "chapter")
            samples, title, text, voice = heading(number, kind)
            pause_start = now()
            if not first:
                book.extend(silence(rng.uniform(3.0, 4.5)))
            pause = [0.0, 0.0] if first else [pause_start + DELAY, now() + DELAY]
            truth["headings"].append({"pause": pause, "title": title, "text": text, "voice": voice})
            book.extend(samples)
            book.extend(silence(rng.uniform(1.5, 2.5)))
            if kind != "prologue":
                number += 1
            first = False
            next_chapter = now() + rng.uniform(*chapter_every)
            paragraph()
            continue
        if now() >= next_decoy and now() < next_chapter - 15:
            decoy_kind += 1
            if decoy_kind % 2:
                # A scene break: a long pause, then running text.
                start = now()
                book.extend(silence(rng.uniform(3.0, 4.5)))
                truth["scene_breaks"].append(start + DELAY)
                paragraph()
            else:
                # "chapter" inside a sentence, between sentence pauses.
                book.extend(silence(rng.uniform(1.3, 2.2)))
                book.extend(rng.choice(narration))
                book.extend(silence(rng.uniform(0.35, 0.8)))
                truth["in_text"].append(now() + DELAY)
                n = rng.randint(2, 30)
                say = ("As we saw in chapter %s, the road was long and the night was cold." % words(n) if english
                       else "Comme nous l'avons vu au chapitre %s, la route était longue et la nuit froide." % n)
                book.extend(speak(say, rng.choice(heading_voices), work))
                book.extend(silence(rng.uniform(0.35, 0.8)))
                book.extend(rng.choice(narration))
            next_decoy = now() + rng.uniform(*decoy_every)
            continue
        book.extend(silence(rng.uniform(1.3, 2.2)))
        paragraph()
    truth["length"] = now()

    wav16k = base + "-16k.wav"
    write_wav(wav16k, book, BOOK_RATE)
    speech = base + "-22k.wav"
    sh(["sox", "-R", "-D", wav16k, "-r", str(RATE), speech])
    if room_tone is not None:
        add_room_tone(speech, room_tone, seed, work)
    sh(["lame", "--quiet", "-t", "-b", "64", "-m", "m", speech, mp3])
    os.remove(wav16k)
    os.remove(speech)
    with open(truth_path, "w") as f:
        json.dump(truth, f, indent=1)
    return mp3, truth


def parse_plan(stdout):
    """Tracks of a korvane-split --dry-run: (start s, chapter title or None, found by or None)."""
    tracks = []
    for line in stdout.splitlines():
        if ": start " not in line:
            continue
        rest = line.split(": start ", 1)[1]
        t = 0.0
        for part in rest.split(",", 1)[0].split(":"):
            t = t * 60 + float(part)
        title = found = None
        if '; chapter "' in rest:
            tail = rest.split('; chapter "', 1)[1]
            title, found = tail.split('" (', 1)
            found = found.rstrip(")")
        tracks.append((t, title, found))
    return tracks


def score(tracks, truth):
    """Headings found (a track starts inside the pause before it), false chapters, right titles."""
    headings = truth["headings"]
    found = right = 0
    used = set()
    for h in headings:
        lo, hi = h["pause"]
        hits = [i for i, (t, _, _) in enumerate(tracks) if lo - 0.05 <= t <= hi + 0.02]
        if not hits:
            continue
        found += 1
        used.add(hits[0])
        if h["title"] is not None and tracks[hits[0]][1] == h["title"]:
            right += 1
    false = [tracks[i][0] for i in range(len(tracks)) if i not in used and tracks[i][2] is not None]
    english = sum(1 for h in headings if h["title"] is not None)
    return {"headings": len(headings), "found": found, "false": false, "english": english, "titled": right}
