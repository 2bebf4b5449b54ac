#!/usr/bin/python3
# A plain Wayland window for the native Wayland tests: sway tiles it over the whole output, below
# the clocks' layer. It prints "ready" once shown and "press BUTTON X Y" for every button press
# that reaches it (X, Y on the output, as it fills it).
import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402

window = Gtk.Window(title="click target")
window.set_decorated(False)  # one colour all over
window.add_events(Gdk.EventMask.BUTTON_PRESS_MASK)
window.connect("button-press-event",
               lambda w, e: print("press", e.button, int(e.x), int(e.y), flush=True))
window.connect("map-event", lambda w, e: print("ready", flush=True))
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
