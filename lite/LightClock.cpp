// The light clock; filled in with the window system.
