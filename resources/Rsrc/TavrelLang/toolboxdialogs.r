# The English item lists of the desktop pop-up's dialogs (the French ones, and the 'DLOG's, are in
# Worvo/WLANG); the item numbers are the same.
'DITL' -9998 lang us {
    button 188 250 208 330 "OK"
    button 188 160 208 240 "Cancel"
    button 188 14 208 124 "Default"
    user 14 20 150 320
    user 158 20 174 320
}
'DITL' -9997 lang us {
    button 178 250 198 330 "OK"
    button 178 160 198 240 "Cancel"
    button 178 14 198 124 "Black"
    user 14 20 74 320
    user 90 76 106 320
    user 116 76 132 320
    user 142 76 158 320
    static 90 20 106 72 "Red" disabled
    static 116 20 132 72 "Green" disabled
    static 142 20 158 72 "Blue" disabled
}
'DITL' -9996 lang us {
    button 98 250 118 330 "OK"
    button 98 160 118 240 "Cancel"
    static 14 20 46 330 "Without sound, a beep flashes the menu bar." disabled
    checkbox 56 20 74 330 "Audible beeps"
}
'DITL' -9995 lang us {
    button 168 250 188 330 "OK"
    button 168 160 188 240 "Cancel"
    static 12 20 30 330 "Printing bitmap fonts:" disabled
    static 124 20 156 330 "The mode applies to every font without a mode of its own." disabled
    radio 60 30 78 330 "At the printer's resolution"
    radio 36 30 54 330 "At 72 dots per inch, enlarged"
    radio 84 30 102 330 "With an outline font"
}
'DITL' -4000 lang us {
    button 138 250 158 330 "Open"
    static 8 240 26 340 "" disabled
    button 166 250 186 330 "Cancel"
    user 32 238 52 340
    button 60 250 80 330 "Eject"
    button 88 250 108 330 "Drive"
    user 56 12 190 226
    user 8 12 26 226
    user 122 246 123 334 disabled
}
'DITL' -3999 lang us {
    button 172 250 192 330 "Save"
    static 160 12 176 226 "" disabled
    button 200 250 220 330 "Cancel"
    user 32 238 52 340
    edit 180 14 196 224 ""
    button 88 250 108 330 "Drive"
    user 56 12 154 226
    user 206 12 224 226
    user 122 246 123 334 disabled
}
'DITL' -3998 lang us {
    button 78 240 98 320 "Replace"
    button 78 140 98 220 "Cancel"
    static 12 60 60 320 "\"^0\" already exists. Do you want to replace it?" disabled
}
