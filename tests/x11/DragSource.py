#!/usr/bin/python3
"""A real drag source for the X11 tests of dropped files: a small GTK 3 window whose whole area
can be dragged with the left button and offers what the command line gives it.

    DragSource.py X Y --uris URI...   offer text/uri-list with these URIs
    DragSource.py X Y --text TEXT     offer plain text only

It opens its window at (X, Y) and reports on standard output, one line each, flushed:
    ready LEFT TOP WIDTH HEIGHT   the window is on screen there (root coordinates)
    data TARGET                   the drop target asked for the data as TARGET
    failed RESULT                 the drag failed (a GtkDragResult: 1 no target)
    end ACTION                    the drag is over; the action the target took (GdkDragAction:
                                  0 none, 2 copy)
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402


def say(*words):
    print(*words, flush=True)


def main():
    x, y, mode = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    offered = sys.argv[4:]
    window = Gtk.Window(title="drag source")
    window.set_default_size(120, 80)
    window.move(x, y)
    area = Gtk.EventBox()
    area.add(Gtk.Label(label="drag me"))
    window.add(area)
    target = "text/uri-list" if mode == "--uris" else "text/plain"
    area.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [Gtk.TargetEntry.new(target, 0, 0)],
                         Gdk.DragAction.COPY)

    def on_data_get(_widget, _context, data, _info, _time):
        say("data", data.get_target().name())
        if mode == "--uris":
            data.set_uris(offered)
        else:
            data.set_text(" ".join(offered), -1)

    def on_failed(_widget, _context, result):
        say("failed", int(result))
        return False

    def on_end(_widget, context):
        say("end", int(context.get_selected_action()))

    def report_when_shown(*_):
        # Once the window manager has placed it: where it really is.
        def report():
            origin = window.get_window().get_origin()
            allocation = window.get_allocation()
            say("ready", origin.x, origin.y, allocation.width, allocation.height)
            return False
        GLib.timeout_add(300, report)

    area.connect("drag-data-get", on_data_get)
    area.connect("drag-end", on_end)
    area.connect("drag-failed", on_failed)
    window.connect("map-event", report_when_shown)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
