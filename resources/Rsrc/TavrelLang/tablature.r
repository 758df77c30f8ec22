# The tablature of a staff: 1 OK, 2 Cancel; 3/4 guitar, 5/6 bass, 7/8 a string set of one's own,
# 9/10 none (3, 5, 7 and 9 frame the choice); 11 hand span, 12 move cost, 13 open-string cost,
# 14 string cost, 15 notes fingered together; 16/17 let ring; 18 the display options; 19-23 labels.
'DLOG' 1022 {
    rect 50 70 370 450
    procid 1
    visible 1
    goaway 0
    items 1022
    title ""
}
'DITL' 1022 lang fr {
    button 286 290 306 366 "OK"
    button 286 200 306 276 "Annuler"
    user 10 12 44 96
    button 16 18 38 90 "Guitare"
    user 10 102 44 186
    button 16 108 38 180 "Basse"
    user 10 192 44 276
    button 16 198 38 270 "Autre…"
    user 10 282 44 366
    button 16 288 38 360 "Aucune"
    edit 60 290 76 350 ""
    edit 88 290 104 350 ""
    edit 116 290 132 350 ""
    edit 144 290 160 350 ""
    edit 172 290 188 350 ""
    checkbox 206 16 224 34 ""
    static 206 38 224 250 "Laisser sonner"
    button 240 16 260 136 "Affichage…"
    static 60 16 76 280 "Écart de la main (1-8) :"
    static 88 16 104 280 "Coût d'un déplacement (-100 à 200) :"
    static 116 16 132 280 "Coût d'une corde à vide :"
    static 144 16 160 280 "Coût d'un changement de corde :"
    static 172 16 188 280 "Notes optimisées ensemble (2-128) :"
}
'DITL' 1022 lang us {
    button 286 290 306 366 "OK"
    button 286 200 306 276 "Cancel"
    user 10 12 44 96
    button 16 18 38 90 "Guitar"
    user 10 102 44 186
    button 16 108 38 180 "Bass"
    user 10 192 44 276
    button 16 198 38 270 "Custom…"
    user 10 282 44 366
    button 16 288 38 360 "None"
    edit 60 290 76 350 ""
    edit 88 290 104 350 ""
    edit 116 290 132 350 ""
    edit 144 290 160 350 ""
    edit 172 290 188 350 ""
    checkbox 206 16 224 34 ""
    static 206 38 224 250 "Let notes ring"
    button 240 16 260 136 "Display…"
    static 60 16 76 280 "Hand span (1-8):"
    static 88 16 104 280 "Cost of a move (-100 to 200):"
    static 116 16 132 280 "Cost of an open string:"
    static 144 16 160 280 "Cost of a string change:"
    static 172 16 188 280 "Notes optimised together (2-128):"
}

# The string set: 1 OK, 2 Cancel, 3 the staff of open strings (16 slots of 24 pixels), 4 load and
# 5 save a .GAF file, 6 frets; for string i (0-15) 7 + 3i its check box, 8 + 3i up and 9 + 3i down
# a semitone; 55 label.
'DLOG' 1025 {
    rect 40 20 390 540
    procid 1
    visible 1
    goaway 0
    items 1025
    title ""
}
'DITL' 1025 lang fr {
    button 316 420 336 496 "OK"
    button 316 330 336 406 "Annuler"
    user 10 10 190 510
    button 316 16 336 106 "Ouvrir…"
    button 316 116 336 206 "Enregistrer…"
    edit 284 80 300 120 ""
    checkbox 198 102 214 120 ""
    button 220 101 240 122 "+"
    button 244 101 264 122 "-"
    checkbox 198 126 214 144 ""
    button 220 125 240 146 "+"
    button 244 125 264 146 "-"
    checkbox 198 150 214 168 ""
    button 220 149 240 170 "+"
    button 244 149 264 170 "-"
    checkbox 198 174 214 192 ""
    button 220 173 240 194 "+"
    button 244 173 264 194 "-"
    checkbox 198 198 214 216 ""
    button 220 197 240 218 "+"
    button 244 197 264 218 "-"
    checkbox 198 222 214 240 ""
    button 220 221 240 242 "+"
    button 244 221 264 242 "-"
    checkbox 198 246 214 264 ""
    button 220 245 240 266 "+"
    button 244 245 264 266 "-"
    checkbox 198 270 214 288 ""
    button 220 269 240 290 "+"
    button 244 269 264 290 "-"
    checkbox 198 294 214 312 ""
    button 220 293 240 314 "+"
    button 244 293 264 314 "-"
    checkbox 198 318 214 336 ""
    button 220 317 240 338 "+"
    button 244 317 264 338 "-"
    checkbox 198 342 214 360 ""
    button 220 341 240 362 "+"
    button 244 341 264 362 "-"
    checkbox 198 366 214 384 ""
    button 220 365 240 386 "+"
    button 244 365 264 386 "-"
    checkbox 198 390 214 408 ""
    button 220 389 240 410 "+"
    button 244 389 264 410 "-"
    checkbox 198 414 214 432 ""
    button 220 413 240 434 "+"
    button 244 413 264 434 "-"
    checkbox 198 438 214 456 ""
    button 220 437 240 458 "+"
    button 244 437 264 458 "-"
    checkbox 198 462 214 480 ""
    button 220 461 240 482 "+"
    button 244 461 264 482 "-"
    static 284 16 300 76 "Cases :"
}
'DITL' 1025 lang us {
    button 316 420 336 496 "OK"
    button 316 330 336 406 "Cancel"
    user 10 10 190 510
    button 316 16 336 106 "Open…"
    button 316 116 336 206 "Save…"
    edit 284 80 300 120 ""
    checkbox 198 102 214 120 ""
    button 220 101 240 122 "+"
    button 244 101 264 122 "-"
    checkbox 198 126 214 144 ""
    button 220 125 240 146 "+"
    button 244 125 264 146 "-"
    checkbox 198 150 214 168 ""
    button 220 149 240 170 "+"
    button 244 149 264 170 "-"
    checkbox 198 174 214 192 ""
    button 220 173 240 194 "+"
    button 244 173 264 194 "-"
    checkbox 198 198 214 216 ""
    button 220 197 240 218 "+"
    button 244 197 264 218 "-"
    checkbox 198 222 214 240 ""
    button 220 221 240 242 "+"
    button 244 221 264 242 "-"
    checkbox 198 246 214 264 ""
    button 220 245 240 266 "+"
    button 244 245 264 266 "-"
    checkbox 198 270 214 288 ""
    button 220 269 240 290 "+"
    button 244 269 264 290 "-"
    checkbox 198 294 214 312 ""
    button 220 293 240 314 "+"
    button 244 293 264 314 "-"
    checkbox 198 318 214 336 ""
    button 220 317 240 338 "+"
    button 244 317 264 338 "-"
    checkbox 198 342 214 360 ""
    button 220 341 240 362 "+"
    button 244 341 264 362 "-"
    checkbox 198 366 214 384 ""
    button 220 365 240 386 "+"
    button 244 365 264 386 "-"
    checkbox 198 390 214 408 ""
    button 220 389 240 410 "+"
    button 244 389 264 410 "-"
    checkbox 198 414 214 432 ""
    button 220 413 240 434 "+"
    button 244 413 264 434 "-"
    checkbox 198 438 214 456 ""
    button 220 437 240 458 "+"
    button 244 437 264 458 "-"
    checkbox 198 462 214 480 ""
    button 220 461 240 482 "+"
    button 244 461 264 482 "-"
    static 284 16 300 76 "Frets:"
}
