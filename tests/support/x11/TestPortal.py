#!/usr/bin/python3
"""A desktop portal of the tests' own: org.freedesktop.portal.Desktop with a FileChooser whose
OpenFile does what the test asks, on the session bus of DBUS_SESSION_BUS_ADDRESS.

    TestPortal.py RECORD MODE [PATH [GO]]

MODE: answer (the Response gives PATH as a file: URI, after the call's reply), eager (the same,
but the Response goes out before the reply), cancel (response 1), fail (response 2), silent (the
call is never replied to), vanish (the reply, then the portal leaves the bus without a
Response). With GO, the Response waits until a file of that name exists (the test says when the
user has chosen), else it goes out after 300 ms. Each OpenFile's parent window, title, options
and request path go to RECORD as one JSON line; a Close of the request is recorded as
{"closed": path}. Prints "ready" once it owns the name, and "answered T" once a Response is on
the bus, T the time.monotonic() it was sent at (CLOCK_MONOTONIC, which is steady_clock's).
"""
import json
import os
import sys
import time
import urllib.parse

from gi.repository import Gio, GLib

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
XML = """
<node>
  <interface name="org.freedesktop.portal.FileChooser">
    <method name="OpenFile">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="s" name="title" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
</node>"""
REQUEST_XML = """
<node>
  <interface name="org.freedesktop.portal.Request">
    <method name="Close"/>
    <signal name="Response">
      <arg type="u" name="response"/>
      <arg type="a{sv}" name="results"/>
    </signal>
  </interface>
</node>"""

record_path, mode = sys.argv[1], sys.argv[2]
chosen = sys.argv[3] if len(sys.argv) > 3 else ""
go = sys.argv[4] if len(sys.argv) > 4 else ""
loop = GLib.MainLoop()
pending = []  # invocations never answered (silent)


def record(entry):
    with open(record_path, "a", encoding="utf-8") as out:
        out.write(json.dumps(entry) + "\n")


def response(connection, handle, options):
    if mode == "cancel":
        code, results = 1, {}
    elif mode == "fail":
        code, results = 2, {}
    else:
        code = 0
        results = {"uris": GLib.Variant("as", ["file://" + urllib.parse.quote(chosen)])}
        if "current_filter" in options:
            results["current_filter"] = GLib.Variant("(sa(us))", options["current_filter"])
    sent = time.monotonic()
    connection.emit_signal(None, handle, "org.freedesktop.portal.Request", "Response",
                           GLib.Variant("(ua{sv})", (code, results)))
    connection.flush_sync(None)
    print("answered %.6f" % sent, flush=True)


def on_request_call(connection, sender, path, interface, method, parameters, invocation):
    record({"closed": path})
    invocation.return_value(None)


def on_call(connection, sender, path, interface, method, parameters, invocation):
    parent, title, options = parameters.unpack()
    token = options.get("handle_token", "t")
    handle = "/org/freedesktop/portal/desktop/request/%s/%s" % (
        sender[1:].replace(".", "_"), token)
    record({"parent": parent, "title": title, "options": options, "handle": handle})
    connection.register_object(handle, Gio.DBusNodeInfo.new_for_xml(REQUEST_XML).interfaces[0],
                               on_request_call, None, None)
    if mode == "silent":
        pending.append(invocation)
        return
    if mode == "eager":
        response(connection, handle, options)
    invocation.return_value(GLib.Variant("(o)", (handle,)))
    if mode == "vanish":
        GLib.timeout_add(200, loop.quit)
    elif mode != "eager":
        # The user takes a moment in the chooser.
        def answer():
            if go and not os.path.exists(go):
                return True
            response(connection, handle, options)
            return False
        GLib.timeout_add(50 if go else 300, answer)


def on_bus(connection, name):
    connection.register_object(PATH, Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0],
                               on_call, lambda *a: GLib.Variant("u", 4), None)


def on_name(connection, name):
    print("ready", flush=True)


def on_lost(connection, name):
    loop.quit()


Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, on_bus, on_name, on_lost)
loop.run()
