# The English texts of the toolbox's own pop-up menus (the French ones are in Worvo/WLANG); the
# item numbers are the same.
'MENU' -9999 lang us {
    id -9999
    title ""
    item "Restore"
    item "Collapse"
    item "Zoom"
    item "-" disabled
    item "Close"
    item "-" disabled
    item "Send to Back"
    item "Send Backward"
}
'wmnu' -9999 lang us { letters "_RCZ_s_Bw" }

'MENU' -9998 lang us {
    id -9998
    title ""
    item "Desktop Picture…"
    item "Inversion Colour…"
    item "Sound…"
    item "Font Mode…"
}
'wmnu' -9998 lang us { letters "_DISF" }
