#!/usr/bin/env python3
"""The desktop the screenshots are taken on: a wallpaper (take-screenshots.sh draws it) as the
desktop window, and two ordinary windows on it, a note and a calendar, which the window manager
frames. Prints "ready" once everything is shown; runs until killed.

    packaging/screenshot-desktop.py WIDTH HEIGHT WALLPAPER.png
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import GLib, Gdk, Gtk  # noqa: E402

WIDTH, HEIGHT, WALLPAPER = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]

NOTE = """Monday

- reply to the mail about the new release
- pick up the parcel at the post office
- call the workshop before three

Tuesday

- team meeting at 10:30
- water the plants"""


desktop = Gtk.Window(title="Desktop")
desktop.set_type_hint(Gdk.WindowTypeHint.DESKTOP)
desktop.set_decorated(False)
desktop.move(0, 0)
desktop.set_default_size(WIDTH, HEIGHT)
desktop.add(Gtk.Image.new_from_file(WALLPAPER))
desktop.show_all()

note = Gtk.Window(title="Notes - week.txt")
note.move(WIDTH * 7 // 100, HEIGHT * 10 // 100)
note.set_default_size(WIDTH * 36 // 100, HEIGHT * 44 // 100)
text = Gtk.TextView()
text.get_buffer().set_text(NOTE)
text.set_left_margin(12)
text.set_top_margin(10)
note.add(text)
note.show_all()

calendar = Gtk.Window(title="Calendar")
calendar.move(WIDTH * 64 // 100, HEIGHT * 36 // 100)
calendar.add(Gtk.Calendar())
calendar.show_all()


def ready():
    print("ready", flush=True)
    return False


GLib.timeout_add(800, ready)
Gtk.main()
