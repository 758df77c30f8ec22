# The accompaniment tracks' question before a staff they refit is deleted: 1 keeps the staff,
# 2 deletes the staff and keeps the track (which then follows the grid), 3 deletes the staff and
# the track, 4 the question with the staff's name (^0).
'ALRT' 134 {
    rect 80 80 210 520
    items 134
    stages 0x5555
}
'DITL' 134 lang fr {
    button 98 20 118 120 "Annuler"
    button 98 130 118 270 "Garder la piste"
    button 98 280 118 420 "Supprimer la piste"
    static 14 20 88 420 "La portée « ^0 » sert de source à une piste d'accompagnement. Que faire de cette piste si la portée est supprimée ?"
}
'DITL' 134 lang us {
    button 98 20 118 120 "Cancel"
    button 98 130 118 270 "Keep the Track"
    button 98 280 118 420 "Delete the Track"
    static 14 20 88 420 "The staff \"^0\" is the source of an accompaniment track. What becomes of the track when the staff is deleted?"
}
