# The dialogs of the desktop pop-up, in French; their English item lists are in the English
# language files (Rsrc/TavrelLang), searched first once the application has started. The code
# relies on the item numbers given before each one.

# The desktop picture: 1 OK, 2 Cancel, 3 the default picture, 4 the preview (a click applies it),
# 5 the bar that chooses among the pictures.
'DLOG' -9998 {
    rect 80 150 300 490
    procid 1
    visible 1
    goaway 0
    items -9998
    title ""
}
'DITL' -9998 {
    button 188 250 208 330 "OK"
    button 188 160 208 240 "Annuler"
    button 188 14 208 124 "Par défaut"
    user 14 20 150 320
    user 158 20 174 320
}

# The inversion colour: 1 OK, 2 Cancel, 3 black, 4 the preview, 5 to 7 the red, green and blue
# bars, then their labels.
'DLOG' -9997 {
    rect 80 150 290 490
    procid 1
    visible 1
    goaway 0
    items -9997
    title ""
}
'DITL' -9997 {
    button 178 250 198 330 "OK"
    button 178 160 198 240 "Annuler"
    button 178 14 198 124 "Noir"
    user 14 20 74 320
    user 90 76 106 320
    user 116 76 132 320
    user 142 76 158 320
    static 90 20 106 72 "Rouge" disabled
    static 116 20 132 72 "Vert" disabled
    static 142 20 158 72 "Bleu" disabled
}

# Sound: 1 OK, 2 Cancel, 3 the explanation, 4 audible beeps.
'DLOG' -9996 {
    rect 100 150 230 490
    procid 1
    visible 1
    goaway 0
    items -9996
    title ""
}
'DITL' -9996 {
    button 98 250 118 330 "OK"
    button 98 160 118 240 "Annuler"
    static 14 20 46 330 "Sans son, un signal fait clignoter la barre des menus." disabled
    checkbox 56 20 74 330 "Signaux sonores"
}

# The printing font mode: 1 OK, 2 Cancel, 3 and 4 texts, 5 mode 2, 6 mode 1, 7 mode 3.
'DLOG' -9995 {
    rect 90 150 290 490
    procid 1
    visible 1
    goaway 0
    items -9995
    title ""
}
'DITL' -9995 {
    button 168 250 188 330 "OK"
    button 168 160 188 240 "Annuler"
    static 12 20 30 330 "Impression des polices bitmap :" disabled
    static 124 20 156 330 "Le mode vaut pour toute police sans mode propre." disabled
    radio 60 30 78 330 "À la résolution de l'imprimante"
    radio 36 30 54 330 "À 72 points par pouce, agrandies"
    radio 84 30 102 330 "Avec une police vectorielle"
}

# Standard File's open dialog: 1 Open, 2 the prompt, 3 Cancel, 4 the drive box, 5 Eject (always
# disabled), 6 the next drive, 7 the file list (the path box lies above it), 8 the file type box,
# 9 a dotted line.
'DLOG' -4000 {
    rect 0 0 200 348
    procid 1
    visible 0
    goaway 0
    items -4000
    title ""
}
'DITL' -4000 {
    button 138 250 158 330 "Ouvrir"
    static 8 240 26 340 "" disabled
    button 166 250 186 330 "Annuler"
    user 32 238 52 340
    button 60 250 80 330 "Éjecter"
    button 88 250 108 330 "Disque"
    user 56 12 190 226
    user 8 12 26 226
    user 122 246 123 334 disabled
}

# Standard File's save dialog: 1 Save, 2 the prompt, 3 Cancel, 4 the drive box, 5 the name, 6 the
# next drive, 7 the folder's list, 8 the format box, 9 a dotted line.
'DLOG' -3999 {
    rect 0 0 236 348
    procid 1
    visible 0
    goaway 0
    items -3999
    title ""
}
'DITL' -3999 {
    button 172 250 192 330 "Enregistrer"
    static 160 12 176 226 "" disabled
    button 200 250 220 330 "Annuler"
    user 32 238 52 340
    edit 180 14 196 224 ""
    button 88 250 108 330 "Disque"
    user 56 12 154 226
    user 206 12 224 226
    user 122 246 123 334 disabled
}

# Replacing a file the save dialog named: 1 Replace, 2 Cancel.
'ALRT' -3998 {
    rect 0 0 110 340
    items -3998
}
'DITL' -3998 {
    button 78 240 98 320 "Remplacer"
    button 78 140 98 220 "Annuler"
    static 12 60 60 320 "« ^0 » existe déjà. Voulez-vous le remplacer ?" disabled
}
