# The chord editor: 1 OK, 2 Cancel, 3-9 the roots C..B (their names are the texts 35-41), 10-12
# the root's accidental, 13-16 the third, 17-20 the fifth, 21-24 the seventh, 25-28 the ninth, 29
# the fixed name, 30 the name, 31/32 and 42-46 labels, 33/34 the octave and 67/68 the inversion
# (both hidden). Items 47-66 are unused and keep the numbering of the ones after them.
'DLOG' 1039 {
    rect 60 80 356 520
    procid 1
    visible 1
    goaway 0
    items 1039
    title ""
}
'DITL' 1039 lang fr {
    button 264 340 284 420 "OK"
    button 264 240 284 320 "Annuler"
    radio 58 12 74 28 ""
    radio 76 12 92 28 ""
    radio 94 12 110 28 ""
    radio 112 12 128 28 ""
    radio 130 12 146 28 ""
    radio 148 12 164 28 ""
    radio 166 12 182 28 ""
    radio 58 112 74 210 "Aucune"
    radio 76 112 92 210 "Dièse"
    radio 94 112 110 210 "Bémol"
    radio 58 212 74 310 "Absente"
    radio 76 212 92 310 "Mineure"
    radio 94 212 110 310 "Majeure"
    radio 112 212 128 310 "Quarte"
    radio 58 322 74 420 "Omise"
    radio 76 322 92 420 "Diminuée"
    radio 94 322 110 420 "Juste"
    radio 112 322 128 420 "Augmentée"
    radio 168 112 184 210 "Aucune"
    radio 186 112 202 210 "Mineure"
    radio 204 112 220 210 "Majeure"
    radio 222 112 238 210 "Sixte"
    radio 168 212 184 310 "Aucune"
    radio 186 212 202 310 "Bémol"
    radio 204 212 220 310 "Neuvième"
    radio 222 212 238 310 "Dièse"
    checkbox 10 230 26 400 "Nom fixe"
    edit 10 70 26 210 ""
    static 10 12 26 66 "Nom :"
    static 40 12 56 108 "Fondamentale"
    edit 232 380 248 420 ""
    static 232 310 248 376 "Octave :"
    static 58 30 74 90 "Do"
    static 76 30 92 90 "Ré"
    static 94 30 110 90 "Mi"
    static 112 30 128 90 "Fa"
    static 130 30 146 90 "Sol"
    static 148 30 164 90 "La"
    static 166 30 182 90 "Si"
    static 40 112 56 210 "Altération"
    static 40 212 56 310 "Tierce"
    static 40 322 56 420 "Quinte"
    static 150 112 166 210 "Septième"
    static 150 212 166 310 "Neuvième"
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 210 380 226 420
    static 210 310 226 376 "Renversement :"
}
'DITL' 1039 lang us {
    button 264 340 284 420 "OK"
    button 264 240 284 320 "Cancel"
    radio 58 12 74 28 ""
    radio 76 12 92 28 ""
    radio 94 12 110 28 ""
    radio 112 12 128 28 ""
    radio 130 12 146 28 ""
    radio 148 12 164 28 ""
    radio 166 12 182 28 ""
    radio 58 112 74 210 "None"
    radio 76 112 92 210 "Sharp"
    radio 94 112 110 210 "Flat"
    radio 58 212 74 310 "Absent"
    radio 76 212 92 310 "Minor"
    radio 94 212 110 310 "Major"
    radio 112 212 128 310 "Fourth"
    radio 58 322 74 420 "Omitted"
    radio 76 322 92 420 "Diminished"
    radio 94 322 110 420 "Perfect"
    radio 112 322 128 420 "Augmented"
    radio 168 112 184 210 "None"
    radio 186 112 202 210 "Minor"
    radio 204 112 220 210 "Major"
    radio 222 112 238 210 "Sixth"
    radio 168 212 184 310 "None"
    radio 186 212 202 310 "Flat"
    radio 204 212 220 310 "Ninth"
    radio 222 212 238 310 "Sharp"
    checkbox 10 230 26 400 "Fixed name"
    edit 10 70 26 210 ""
    static 10 12 26 66 "Name:"
    static 40 12 56 108 "Root"
    edit 232 380 248 420 ""
    static 232 310 248 376 "Octave:"
    static 58 30 74 90 "Do"
    static 76 30 92 90 "Ré"
    static 94 30 110 90 "Mi"
    static 112 30 128 90 "Fa"
    static 130 30 146 90 "Sol"
    static 148 30 164 90 "La"
    static 166 30 182 90 "Si"
    static 40 112 56 210 "Accidental"
    static 40 212 56 310 "Third"
    static 40 322 56 420 "Fifth"
    static 150 112 166 210 "Seventh"
    static 150 212 166 310 "Ninth"
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 0 0 0 0
    user 210 380 226 420
    static 210 310 226 376 "Inversion:"
}

# The note names of chords: syllables and letters, C to B.
'STR#' 1020 {
    "Do"  # 1
    "Ré"  # 2
    "Mi"  # 3
    "Fa"  # 4
    "Sol"  # 5
    "La"  # 6
    "Si"  # 7
}
'STR#' 1021 {
    "C"  # 1
    "D"  # 2
    "E"  # 3
    "F"  # 4
    "G"  # 5
    "A"  # 6
    "B"  # 7
}
