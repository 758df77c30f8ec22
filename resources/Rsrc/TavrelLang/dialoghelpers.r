# The application's message boxes, questions and prompts, and the texts of the dialog helpers.

# The yes/no question: 1 Yes, 2 No, 3 the question, 4 the outline of the default button.
'DLOG' 150 {
    rect 80 100 210 520
    procid 1
    visible 1
    goaway 0
    items 150
    title ""
}
'DITL' 150 lang fr {
    button 98 320 118 400 "Oui"
    button 98 220 118 300 "Non"
    static 14 20 84 400 ""
    user 98 320 118 400
}
'DITL' 150 lang us {
    button 98 320 118 400 "Yes"
    button 98 220 118 300 "No"
    static 14 20 84 400 ""
    user 98 320 118 400
}

# Saving a changed score: 1 Save, 2 Don't Save, 3 Cancel, 4 the question with the name (^0).
'ALRT' 102 {
    rect 80 90 200 530
    items 102
    stages 0x5555
}
'DITL' 102 lang fr {
    button 86 330 106 426 "Enregistrer"
    button 86 14 106 164 "Ne pas enregistrer"
    button 86 234 106 314 "Annuler"
    static 14 20 76 426 "Enregistrer les modifications de la partition « ^0 » avant de la fermer ?"
}
'DITL' 102 lang us {
    button 86 330 106 426 "Save"
    button 86 14 106 164 "Don't Save"
    button 86 234 106 314 "Cancel"
    static 14 20 76 426 "Save the changes to the score \"^0\" before closing it?"
}

# The text, number and password prompt: 1 OK, 2 Cancel, 3 the field, 4 the prompt.
'DLOG' 1009 {
    rect 90 120 230 520
    procid 1
    visible 1
    goaway 0
    items 1009
    title ""
}
'DITL' 1009 lang fr {
    button 104 300 124 380 "OK"
    button 104 200 124 280 "Annuler"
    edit 70 24 86 376 ""
    static 14 20 56 380 ""
}
'DITL' 1009 lang us {
    button 104 300 124 380 "OK"
    button 104 200 124 280 "Cancel"
    edit 70 24 86 376 ""
    static 14 20 56 380 ""
}

# The value prompt: 1 OK, 2 Cancel, 3 the slider (its 'POTA' is given by the caller), 4 the number.
'DLOG' 1034 {
    rect 90 140 240 500
    procid 1
    visible 1
    goaway 0
    items 1034
    title ""
}
'DITL' 1034 lang fr {
    button 114 260 134 340 "OK"
    button 114 160 134 240 "Annuler"
    user 14 20 84 340
    edit 116 24 132 84 ""
}
'DITL' 1034 lang us {
    button 114 260 134 340 "OK"
    button 114 160 134 240 "Cancel"
    user 14 20 84 340
    edit 116 24 132 84 ""
}

# The key and time signature dialog: 1 OK, 2 Cancel, 3 the key's preview, 4 the key's scroll bar,
# 5-7 the transposition (none, up, down), 8 the beats, 9 the beat unit, then their labels.
'DLOG' 1004 {
    rect 40 100 336 540
    procid 1
    visible 1
    goaway 0
    items 1004
    title ""
}
'DITL' 1004 lang fr {
    button 260 340 280 420 "OK"
    button 260 240 280 320 "Annuler"
    user 12 20 132 420
    user 140 20 156 420
    radio 170 20 186 224 "Pas de transposition"
    radio 192 20 208 224 "Transposer vers le haut"
    radio 214 20 230 224 "Transposer vers le bas"
    edit 172 376 188 412 ""
    edit 204 376 220 412 ""
    static 172 240 188 368 "Temps par mesure :"
    static 204 240 220 368 "Unité de temps :"
}
'DITL' 1004 lang us {
    button 260 340 280 420 "OK"
    button 260 240 280 320 "Cancel"
    user 12 20 132 420
    user 140 20 156 420
    radio 170 20 186 224 "No transposition"
    radio 192 20 208 224 "Transpose up"
    radio 214 20 230 224 "Transpose down"
    edit 172 376 188 412 ""
    edit 204 376 220 412 ""
    static 172 240 188 368 "Beats a measure:"
    static 204 240 220 368 "Beat unit:"
}

# The dialog helpers' texts: 1 unused (the colour button's text is entry 257 of 1000), 2 a full list, 3 a field that
# holds no number, 4 a number out of its range (the two bounds), 5 the inexact division question,
# 6 the missing palette.
'STR#' 1090 lang fr {
    ""
    "Dépassement de capacité en liste"
    "Tapez un nombre entier."
    "Tapez un nombre entre %d et %d."
    "La division de la ronde ne sera pas exacte. Ceci peut entrainer un decalage. Confirmez-vous ?"
    "RSRC Palette not found"
}
'STR#' 1090 lang us {
    ""
    "The list is full"
    "Type a whole number."
    "Type a number from %d to %d."
    "The whole note will not divide exactly. This may shift the notes. Do you confirm?"
    "RSRC Palette not found"
}

# The names of the keys, by key number + 1: C, then one to seven sharps, then one to seven flats.
'STR#' 1091 lang fr {
    "Do majeur" "Sol majeur" "Ré majeur" "La majeur" "Mi majeur" "Si majeur" "Fa dièse majeur"
    "Do dièse majeur" "Fa majeur" "Si bémol majeur" "Mi bémol majeur" "La bémol majeur"
    "Ré bémol majeur" "Sol bémol majeur" "Do bémol majeur"
}
'STR#' 1091 lang us {
    "C major" "G major" "D major" "A major" "E major" "B major" "F sharp major" "C sharp major"
    "F major" "B flat major" "E flat major" "A flat major" "D flat major" "G flat major" "C flat major"
}
