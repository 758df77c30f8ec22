# The measure and note editing dialogs. Items 1 OK and 2 Cancel throughout.

# Insert (1047) and delete (1048) measures: 3 the count, 4 the measure, 5-8 selected staves, other
# staves, repeat marks, key/time changes, then labels.

'DLOG' 1047 {
    rect 70 120 276 480
    procid 1
    visible 1
    goaway 0
    items 1047
    title ""
}
'DITL' 1047 lang fr {
    button 172 260 192 340 "OK"
    button 172 160 192 240 "Annuler"
    edit 16 260 32 320 ""
    edit 44 260 60 320 ""
    checkbox 76 20 92 340 "Portées sélectionnées"
    checkbox 98 20 114 340 "Autres portées"
    checkbox 120 20 136 340 "Barres de reprise"
    checkbox 142 20 158 340 "Changements d'armure et de mesure"
    static 16 20 32 250 "Nombre de mesures à insérer :"
    static 44 20 60 250 "Avant la mesure :"
}
'DITL' 1047 lang us {
    button 172 260 192 340 "OK"
    button 172 160 192 240 "Cancel"
    edit 16 260 32 320 ""
    edit 44 260 60 320 ""
    checkbox 76 20 92 340 "Selected staves"
    checkbox 98 20 114 340 "Other staves"
    checkbox 120 20 136 340 "Repeat marks"
    checkbox 142 20 158 340 "Key and time signature changes"
    static 16 20 32 250 "Measures to insert:"
    static 44 20 60 250 "Before measure:"
}

'DLOG' 1048 {
    rect 70 120 276 480
    procid 1
    visible 1
    goaway 0
    items 1048
    title ""
}
'DITL' 1048 lang fr {
    button 172 260 192 340 "OK"
    button 172 160 192 240 "Annuler"
    edit 16 260 32 320 ""
    edit 44 260 60 320 ""
    checkbox 76 20 92 340 "Portées sélectionnées"
    checkbox 98 20 114 340 "Autres portées"
    checkbox 120 20 136 340 "Barres de reprise"
    checkbox 142 20 158 340 "Changements d'armure et de mesure"
    static 16 20 32 250 "Nombre de mesures à supprimer :"
    static 44 20 60 250 "À partir de la mesure :"
}
'DITL' 1048 lang us {
    button 172 260 192 340 "OK"
    button 172 160 192 240 "Cancel"
    edit 16 260 32 320 ""
    edit 44 260 60 320 ""
    checkbox 76 20 92 340 "Selected staves"
    checkbox 98 20 114 340 "Other staves"
    checkbox 120 20 136 340 "Repeat marks"
    checkbox 142 20 158 340 "Key and time signature changes"
    static 16 20 32 250 "Measures to delete:"
    static 44 20 60 250 "From measure:"
}


# Durations: 3 set to the value shown, 4 its note, 5 the scroll bar choosing it, 6 divide, 7 the
# divisor, 8 multiply, 9 the multiplier.

'DLOG' 1020 {
    rect 70 110 274 490
    procid 1
    visible 1
    goaway 0
    items 1020
    title ""
}

'DITL' 1020 lang fr {
    button 168 280 188 360 "OK"
    button 168 180 188 260 "Annuler"
    radio 16 20 32 200 "Fixer à la valeur :"
    user 40 40 112 130
    user 122 20 138 200
    radio 16 210 32 320 "Diviser par"
    edit 16 324 32 364 ""
    radio 48 210 64 320 "Multiplier par"
    edit 48 324 64 364 ""
}
'DITL' 1020 lang us {
    button 168 280 188 360 "OK"
    button 168 180 188 260 "Cancel"
    radio 16 20 32 200 "Set to the value:"
    user 40 40 112 130
    user 122 20 138 200
    radio 16 210 32 320 "Divide by"
    edit 16 324 32 364 ""
    radio 48 210 64 320 "Multiply by"
    edit 48 324 64 364 ""
}


# Velocities: 3 set and 4 its value, 5 scale and 6 its per cent, 7 crescendo from 8 to 9, 10 add and
# 11 its addend, 12 the crescendo's second label, 13 the range.

'DLOG' 1014 {
    rect 70 110 280 470
    procid 1
    visible 1
    goaway 0
    items 1014
    title ""
}

'DITL' 1014 lang fr {
    button 174 260 194 340 "OK"
    button 174 160 194 240 "Annuler"
    radio 16 20 32 240 "Fixer à :"
    edit 16 260 32 310 ""
    radio 44 20 60 240 "Multiplier par (%) :"
    edit 44 260 60 310 ""
    radio 72 20 88 240 "Crescendo de :"
    edit 72 260 88 310 ""
    edit 100 260 116 310 ""
    radio 128 20 144 240 "Ajouter :"
    edit 128 260 144 310 ""
    static 100 160 116 250 "jusqu'à :"
    static 152 20 168 340 "Les vélocités restent entre 0 et 127."
}
'DITL' 1014 lang us {
    button 174 260 194 340 "OK"
    button 174 160 194 240 "Cancel"
    radio 16 20 32 240 "Set to:"
    edit 16 260 32 310 ""
    radio 44 20 60 240 "Scale by (%):"
    edit 44 260 60 310 ""
    radio 72 20 88 240 "Crescendo from:"
    edit 72 260 88 310 ""
    edit 100 260 116 310 ""
    radio 128 20 144 240 "Add:"
    edit 128 260 144 310 ""
    static 100 160 116 250 "to:"
    static 152 20 168 340 "Velocities stay within 0 to 127."
}


# Colour of the selection: 3-6 notes, text objects, chord diagrams, graphic objects, 7 the swatch.

'DLOG' 1016 {
    rect 90 140 264 460
    procid 1
    visible 1
    goaway 0
    items 1016
    title ""
}

'DITL' 1016 lang fr {
    button 138 220 158 300 "OK"
    button 138 120 158 200 "Annuler"
    checkbox 16 20 32 210 "Notes"
    checkbox 38 20 54 210 "Textes"
    checkbox 60 20 76 210 "Diagrammes d'accords"
    checkbox 82 20 98 210 "Objets graphiques"
    user 16 230 48 300
    static 108 20 124 300 "Cliquez la couleur pour la changer."
}
'DITL' 1016 lang us {
    button 138 220 158 300 "OK"
    button 138 120 158 200 "Cancel"
    checkbox 16 20 32 210 "Notes"
    checkbox 38 20 54 210 "Text objects"
    checkbox 60 20 76 210 "Chord diagrams"
    checkbox 82 20 98 210 "Graphic objects"
    user 16 230 48 300
    static 108 20 124 300 "Click the colour to change it."
}


# One note: 3 pitch, 4 duration, 5 legato, 6 velocity, 7 chained to the next event, 8 tied, 9 stem
# down, 10 the colour swatch, 11-13 the accidental (as the key says, sharp, flat), then labels.

'DLOG' 1027 {
    rect 60 100 306 500
    procid 1
    visible 1
    goaway 0
    items 1027
    title ""
}

'DITL' 1027 lang fr {
    button 212 300 232 380 "OK"
    button 212 200 232 280 "Annuler"
    edit 16 140 32 190 ""
    edit 44 140 60 190 ""
    edit 72 140 88 190 ""
    edit 100 140 116 190 ""
    checkbox 16 210 32 390 "Accord avec la suivante"
    checkbox 38 210 54 390 "Liée à la suivante"
    checkbox 60 210 76 390 "Hampe vers le bas"
    user 96 210 128 270
    radio 140 20 156 240 "Altération de l'armure"
    radio 162 20 178 240 "Dièse"
    radio 184 20 200 240 "Bémol"
    static 16 20 32 130 "Hauteur :"
    static 44 20 60 130 "Durée :"
    static 72 20 88 130 "Legato (%) :"
    static 100 20 116 130 "Vélocité :"
    static 104 280 120 390 "Couleur"
}
'DITL' 1027 lang us {
    button 212 300 232 380 "OK"
    button 212 200 232 280 "Cancel"
    edit 16 140 32 190 ""
    edit 44 140 60 190 ""
    edit 72 140 88 190 ""
    edit 100 140 116 190 ""
    checkbox 16 210 32 390 "Chord with the next"
    checkbox 38 210 54 390 "Tied to the next"
    checkbox 60 210 76 390 "Stem down"
    user 96 210 128 270
    radio 140 20 156 240 "As the key says"
    radio 162 20 178 240 "Sharp"
    radio 184 20 200 240 "Flat"
    static 16 20 32 130 "Pitch:"
    static 44 20 60 130 "Duration:"
    static 72 20 88 130 "Legato (%):"
    static 100 20 116 130 "Velocity:"
    static 104 280 120 390 "Colour"
}
