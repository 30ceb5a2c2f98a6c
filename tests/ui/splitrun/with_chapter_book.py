#!/usr/bin/env python3
"""Builds the three-minute book of real voices with spoken chapter headings
(tests/e2e/chapter_book.py, as the end-to-end chapter tests build it) and
runs the given command with its path in KORVANE_CHAPTER_BOOK.

Usage: with_chapter_book.py COMMAND [ARGS ...]
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))
import chapter_book  # noqa: E402

with tempfile.TemporaryDirectory(prefix="korvane-gui-chapters-") as work:
    mp3, _ = chapter_book.make_book(work, 3, seed=2, chapter_every=(50, 60), decoy_every=(15, 25))
    sys.exit(subprocess.run(sys.argv[1:], env=dict(os.environ, KORVANE_CHAPTER_BOOK=mp3)).returncode)
