# The staff's display: 1 OK, 2 Cancel, 3 bar numbers, 4 objects shown, 5-8 the note size 14, 18,
# 24, 36, 9-13 the staff's five colours, 14 the frame around the sizes, 15/16 labels.
'DLOG' 1005 {
    rect 60 80 300 480
    procid 1
    visible 1
    goaway 0
    items 1005
    title ""
}
'DITL' 1005 lang fr {
    button 206 310 226 386 "OK"
    button 206 220 226 296 "Annuler"
    checkbox 14 16 32 300 "Numéros des mesures"
    checkbox 36 16 54 300 "Objets graphiques et textes"
    radio 88 24 106 84 "14"
    radio 88 96 106 156 "18"
    radio 88 168 106 228 "24"
    radio 88 240 106 300 "36"
    user 144 12 164 82
    user 144 88 164 158
    user 144 164 164 234
    user 144 240 164 310
    user 144 316 164 386
    user 80 12 114 386
    static 62 16 78 300 "Taille des notes :"
    static 122 16 140 300 "Couleurs de la portée :"
}
'DITL' 1005 lang us {
    button 206 310 226 386 "OK"
    button 206 220 226 296 "Cancel"
    checkbox 14 16 32 300 "Bar numbers"
    checkbox 36 16 54 300 "Graphic objects and texts"
    radio 88 24 106 84 "14"
    radio 88 96 106 156 "18"
    radio 88 168 106 228 "24"
    radio 88 240 106 300 "36"
    user 144 12 164 82
    user 144 88 164 158
    user 144 164 164 234
    user 144 240 164 310
    user 144 316 164 386
    user 80 12 114 386
    static 62 16 78 300 "Note size:"
    static 122 16 140 300 "Staff colours:"
}

# The staff's kind: 1 OK, 2 Cancel, 3-9 treble, bass, drums, text, tempo, alto, tenor, 10 label.
'DLOG' 1006 {
    rect 60 80 290 330
    procid 1
    visible 1
    goaway 0
    items 1006
    title ""
}
'DITL' 1006 lang fr {
    button 196 160 216 236 "OK"
    button 196 70 216 146 "Annuler"
    radio 34 24 52 236 "Clé de sol"
    radio 54 24 72 236 "Clé de fa"
    radio 74 24 92 236 "Batterie"
    radio 94 24 112 236 "Texte"
    radio 114 24 132 236 "Tempo"
    radio 134 24 152 236 "Clé d'ut 3e ligne"
    radio 154 24 172 236 "Clé d'ut 4e ligne"
    static 10 16 28 236 "Type de portée :"
}
'DITL' 1006 lang us {
    button 196 160 216 236 "OK"
    button 196 70 216 146 "Cancel"
    radio 34 24 52 236 "Treble clef"
    radio 54 24 72 236 "Bass clef"
    radio 74 24 92 236 "Drums"
    radio 94 24 112 236 "Text"
    radio 114 24 132 236 "Tempo"
    radio 134 24 152 236 "Alto clef"
    radio 154 24 172 236 "Tenor clef"
    static 10 16 28 236 "Staff kind:"
}

# The tablature's display: 1 OK, 2 Cancel, 3-8 the fret numbers' size 8, 10, 12, 14, 24, 36, 9-12
# bold, shadow, italic, outline, 13/14 the lines' and the numbers' colours, 15 the rhythm shown,
# 16 the frame around the sizes, 17-19 labels.
'DLOG' 1015 {
    rect 60 80 330 440
    procid 1
    visible 1
    goaway 0
    items 1015
    title ""
}
'DITL' 1015 lang fr {
    button 236 270 256 346 "OK"
    button 236 180 256 256 "Annuler"
    radio 38 24 56 74 "8"
    radio 38 80 56 130 "10"
    radio 38 136 56 186 "12"
    radio 38 192 56 242 "14"
    radio 38 248 56 298 "24"
    radio 38 304 56 350 "36"
    checkbox 84 16 102 170 "Gras"
    checkbox 104 16 122 170 "Ombré"
    checkbox 84 180 102 346 "Italique"
    checkbox 104 180 122 346 "Relief"
    user 156 16 176 80
    user 156 180 176 244
    checkbox 196 16 214 346 "Afficher le rythme"
    user 30 10 64 356
    static 10 16 28 346 "Taille des chiffres :"
    static 136 16 152 170 "Lignes :"
    static 136 180 152 346 "Chiffres :"
}
'DITL' 1015 lang us {
    button 236 270 256 346 "OK"
    button 236 180 256 256 "Cancel"
    radio 38 24 56 74 "8"
    radio 38 80 56 130 "10"
    radio 38 136 56 186 "12"
    radio 38 192 56 242 "14"
    radio 38 248 56 298 "24"
    radio 38 304 56 350 "36"
    checkbox 84 16 102 170 "Bold"
    checkbox 104 16 122 170 "Shadow"
    checkbox 84 180 102 346 "Italic"
    checkbox 104 180 122 346 "Outline"
    user 156 16 176 80
    user 156 180 176 244
    checkbox 196 16 214 346 "Show the rhythm"
    user 30 10 64 356
    static 10 16 28 346 "Fret number size:"
    static 136 16 152 170 "Lines:"
    static 136 180 152 346 "Numbers:"
}

# The chord-name line of a clef staff: 1 OK, 2 Cancel, 3-5 notes per chord, 6/7 measures per
# chord, 8/9 chords per measure, 10 the names shown, 11 the small diagrams shown, 12 the frame
# around the span, 13 label.
'DLOG' 1024 {
    rect 60 80 310 420
    procid 1
    visible 1
    goaway 0
    items 1024
    title ""
}
'DITL' 1024 lang fr {
    button 216 250 236 326 "OK"
    button 216 160 236 236 "Annuler"
    radio 32 24 50 110 "3 notes"
    radio 32 120 50 206 "4 notes"
    radio 32 216 50 302 "5 notes"
    radio 72 24 90 256 "Mesures par accord :"
    edit 72 266 88 306 ""
    radio 98 24 116 256 "Accords par mesure :"
    edit 98 266 114 306 ""
    checkbox 140 16 158 326 "Afficher le nom des accords"
    checkbox 162 16 180 326 "Afficher les petits diagrammes"
    user 64 12 124 326
    static 10 16 28 326 "Notes par accord :"
}
'DITL' 1024 lang us {
    button 216 250 236 326 "OK"
    button 216 160 236 236 "Cancel"
    radio 32 24 50 110 "3 notes"
    radio 32 120 50 206 "4 notes"
    radio 32 216 50 302 "5 notes"
    radio 72 24 90 256 "Measures per chord:"
    edit 72 266 88 306 ""
    radio 98 24 116 256 "Chords per measure:"
    edit 98 266 114 306 ""
    checkbox 140 16 158 326 "Show chord names"
    checkbox 162 16 180 326 "Show small diagrams"
    user 64 12 124 326
    static 10 16 28 326 "Notes per chord:"
}

# The score's information: 1 OK, 2 Cancel, 3 the statistics, 4-6 title, subtitle and author,
# 7 shown when the score opens, 8-10 their fonts, 11-13 labels.
'DLOG' 1032 {
    rect 50 60 364 540
    procid 1
    visible 1
    goaway 0
    items 1032
    title ""
}
'DITL' 1032 lang fr {
    button 280 380 300 460 "OK"
    button 280 290 300 370 "Annuler"
    user 170 16 266 460
    edit 16 110 32 370 ""
    edit 46 110 62 370 ""
    edit 76 110 92 370 ""
    checkbox 110 16 128 460 "Montrer ces informations à l'ouverture"
    button 14 380 34 460 "Police…"
    button 44 380 64 460 "Police…"
    button 74 380 94 460 "Police…"
    static 16 16 32 104 "Titre :"
    static 46 16 62 104 "Sous-titre :"
    static 76 16 92 104 "Auteur :"
}
'DITL' 1032 lang us {
    button 280 380 300 460 "OK"
    button 280 290 300 370 "Cancel"
    user 170 16 266 460
    edit 16 110 32 370 ""
    edit 46 110 62 370 ""
    edit 76 110 92 370 ""
    checkbox 110 16 128 460 "Show this information when the score opens"
    button 14 380 34 460 "Font…"
    button 44 380 64 460 "Font…"
    button 74 380 94 460 "Font…"
    static 16 16 32 104 "Title:"
    static 46 16 62 104 "Subtitle:"
    static 76 16 92 104 "Author:"
}

# The score's information, to read: 1 OK, 2 and 3 unused, 4-6 title, subtitle and author.
'DLOG' 1035 {
    rect 60 80 240 480
    procid 1
    visible 1
    goaway 0
    items 1035
    title ""
}
'DITL' 1035 lang fr {
    button 144 304 164 384 "OK"
    user 0 0 0 0
    user 0 0 0 0
    static 16 16 48 384 ""
    static 56 16 88 384 ""
    static 96 16 128 384 ""
}
'DITL' 1035 lang us {
    button 144 304 164 384 "OK"
    user 0 0 0 0
    user 0 0 0 0
    static 16 16 48 384 ""
    static 56 16 88 384 ""
    static 96 16 128 384 ""
}

# The staves and their instruments: 1 OK, 2 the list (staff, instrument, kind, output), 3 listen,
# 4 the instrument editor, 5 rename, 6 the output assignment, 7-10 the columns' titles.
'DLOG' 1069 {
    rect 50 40 346 560
    procid 1
    visible 1
    goaway 0
    items 1069
    title ""
}
'DITL' 1069 lang fr {
    button 264 420 284 504 "OK"
    user 28 12 250 508
    button 264 12 284 96 "Écouter"
    button 264 104 284 200 "Instrument…"
    button 264 208 284 304 "Renommer…"
    button 264 312 284 408 "Sorties…"
    static 10 16 26 120 "Portée"
    static 10 136 26 240 "Instrument"
    static 10 256 26 360 "Type"
    static 10 376 26 480 "Sortie"
}
'DITL' 1069 lang us {
    button 264 420 284 504 "OK"
    user 28 12 250 508
    button 264 12 284 96 "Listen"
    button 264 104 284 200 "Instrument…"
    button 264 208 284 304 "Rename…"
    button 264 312 284 408 "Outputs…"
    static 10 16 26 120 "Staff"
    static 10 136 26 240 "Instrument"
    static 10 256 26 360 "Kind"
    static 10 376 26 480 "Output"
}

# The staff's pop-up menu: items 1-9 take texts 1, 2, 3, 5, 6, 7, 8, 9 and 10.
'STR#' 1006 lang fr {
    "Jouer"
    "Renommer…"
    "Affichage…"
    ""
    "Sélectionner la portée"
    "Type de portée…"
    "Instrument…"
    "Vélocités"
    "Silences de mesure en silences"
    "Ajuster les silences aux barres"
}
'STR#' 1006 lang us {
    "Play"
    "Rename…"
    "Display…"
    ""
    "Select Staff"
    "Staff Kind…"
    "Instrument…"
    "Velocities"
    "Bar Rests to Rests"
    "Fit Rests to Bar Lines"
}

# The output of an instrument, by its output kind + 1.
'STR#' 1007 lang fr {
    "Aucune"
    "FM"
    "MIDI 1"
    "MIDI 2"
    "MIDI 3"
    ""
    "Numérique"
    "Autre"
}
'STR#' 1007 lang us {
    "None"
    "FM"
    "MIDI 1"
    "MIDI 2"
    "MIDI 3"
    ""
    "Digital"
    "Other"
}

# The drum staff's grid: the divisions of a beat, from one to thirty-two, named by the slider's read-out.
'POTA' 137 lang fr { hex { 12 44 69 76 69 73 69 6f 6e 73 20 64 75 20 74 65 6d 70 73 00 00 00 09 a0 00 0a 01 31 01 32 01 33 01 34 01 36 01 38 02 31 32 02 31 36 02 32 34 02 33 32 } }  # Divisions du temps
'POTA' 137 lang us { hex { 0e 42 65 61 74 20 64 69 76 69 73 69 6f 6e 73 00 00 00 09 a0 00 0a 01 31 01 32 01 33 01 34 01 36 01 38 02 31 32 02 31 36 02 32 34 02 33 32 } }  # Beat divisions
