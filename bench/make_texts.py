#!/usr/bin/env python3
"""Writes the texts that scripts/bench-pack packs and unpacks into a directory:
ascii.txt (32767 lines of about 1000 ASCII characters, 33 MB) and ja.txt (32767
lines of Japanese, about 3000 bytes of UTF-8 each, 98 MB), both UTF-8 and the
same for every run (a fixed seed)."""
import random
import sys
from pathlib import Path

LINES = 32767
WORDS = "Msgbox Hello world the dice game shows A B C D is now Go to line".split()
KANA = [chr(c) for c in range(0x3041, 0x3094)] + [chr(c) for c in range(0x30A1, 0x30F7)]
KANJI = "日本語山田太郎花子東京大阪名前何歳今日明日天気文字列変数計算結果終了開始"


def ascii_line(draw):
    line = "Msgbox "
    while len(line) < 1000:
        line += draw.choice(WORDS) + " "
    return line


def japanese_line(draw):
    line = "Msgbox "
    while len(line.encode()) < 2990:
        line += draw.choice(KANA) if draw.random() < 0.6 else draw.choice(KANJI)
    return line


def main():
    out = Path(sys.argv[1])
    draw = random.Random(7)
    (out / "ascii.txt").write_text("\n".join(ascii_line(draw) for _ in range(LINES)) + "\n")
    (out / "ja.txt").write_text("\n".join(japanese_line(draw) for _ in range(LINES)) + "\n")


if __name__ == "__main__":
    main()
