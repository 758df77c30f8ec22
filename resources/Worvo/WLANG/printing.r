# The Printing Manager's dialogs, in French; their English item lists are in the English language
# files (Rsrc/TavrelLang/toolboxprinting.r). The code relies on the item numbers given before each.

# Page setup: 1 OK, 2 Cancel, 3 the printer (a click moves to the next), 4 the paper (likewise),
# 5 portrait, 6 landscape, then the labels.
'DLOG' -8190 {
    rect 80 120 250 460
    procid 1
    visible 1
    goaway 0
    items -8190
    title "Mise en page"
}
'DITL' -8190 {
    button 136 250 156 330 "OK"
    button 136 160 156 240 "Annuler"
    user 14 110 34 330
    user 44 110 64 330
    radio 76 110 94 220 "Portrait"
    radio 76 220 94 330 "Paysage"
    static 16 12 34 108 "Imprimante :" disabled
    static 46 12 64 108 "Papier :" disabled
    static 76 12 94 108 "Orientation :" disabled
}

# Print: 1 Print, 2 Cancel, 3 the printer (a click moves to the next), 4 all pages, 5 the range,
# 6 from, 7 to, 8 copies, then the labels.
'DLOG' -8189 {
    rect 80 120 260 460
    procid 1
    visible 1
    goaway 0
    items -8189
    title "Impression"
}
'DITL' -8189 {
    button 146 250 166 330 "Imprimer"
    button 146 160 166 240 "Annuler"
    user 14 110 34 330
    radio 46 110 64 190 "Toutes"
    radio 70 110 88 190 "De"
    edit 71 196 87 240 "1"
    edit 71 270 87 314 "1"
    edit 103 110 119 154 "1"
    static 16 12 34 108 "Imprimante :" disabled
    static 46 12 64 108 "Pages :" disabled
    static 71 250 87 266 "à" disabled
    static 103 12 121 108 "Copies :" disabled
}
