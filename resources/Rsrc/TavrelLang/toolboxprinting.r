# The English item lists of the Printing Manager's dialogs (the French ones, and the 'DLOG's, are in
# Worvo/WLANG/printing.r); the item numbers are the same.
'DITL' -8190 lang us {
    button 136 250 156 330 "OK"
    button 136 160 156 240 "Cancel"
    user 14 110 34 330
    user 44 110 64 330
    radio 76 110 94 220 "Portrait"
    radio 76 220 94 330 "Landscape"
    static 16 12 34 108 "Printer:" disabled
    static 46 12 64 108 "Paper:" disabled
    static 76 12 94 108 "Orientation:" disabled
}
'DITL' -8189 lang us {
    button 146 250 166 330 "Print"
    button 146 160 166 240 "Cancel"
    user 14 110 34 330
    radio 46 110 64 190 "All"
    radio 70 110 88 190 "From"
    edit 71 196 87 240 "1"
    edit 71 270 87 314 "1"
    edit 103 110 119 154 "1"
    static 16 12 34 108 "Printer:" disabled
    static 46 12 64 108 "Pages:" disabled
    static 71 250 87 266 "to" disabled
    static 103 12 121 108 "Copies:" disabled
}
