// Widgets of the terminal live under this folder.
